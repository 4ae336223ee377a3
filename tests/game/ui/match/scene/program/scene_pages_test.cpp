// The match scene's gallery pages in maho-game, end to end through the control channel: each
// opens on the match scene at its moment, with the piece it shows on screen.
#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace program_test {
namespace {

using nlohmann::json;

TEST_F(GameProgram, EveryScenePageOpensAtItsMoment) {
    struct Case {
        const char* page;
        const char* find;  // the node the moment shows
    } const cases[] = {
        {"scene-master", R"({"class":"CxUiMahoDecideMaster"})"}, {"scene-turn", R"({"name":"board"})"},
        {"scene-query", R"({"name":"query_euphoria"})"},         {"scene-trash", R"({"name":"trash"})"},
        {"scene-result", R"({"class":"CxUiMahoResultPopup"})"},  {"scene-board", R"({"tag":7005})"},
        {"scene-shuffle", R"({"class":"CxUiB2ShuffleLayer"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const Outcome outcome = control(
            {R"({"cmd":"scene"})", std::string(R"({"cmd":"waitFor","timeout":2,"find":)") + c.find + "}",
             R"({"cmd":"quit"})"},
            {"--show", c.page, "--window-size", "80x128"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 3u) << outcome.out;
        EXPECT_EQ(lines[0]["scene"], "CxUiMahoScene");
        EXPECT_TRUE(lines[1].value("ok", false)) << lines[1].dump();
    }
}

}  // namespace
}  // namespace program_test
