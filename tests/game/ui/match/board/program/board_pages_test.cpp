// The board's gallery pages in maho-game, end to end through the control channel: every page is
// listed and draws, and each opens on its moment of the round: the highlight walking in the
// player's turn by keys, a declaration's mark, the time-out's drop, the crown at the end.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace program_test {
namespace {

using nlohmann::json;

const char* const kPages[] = {"board-deal",     "board-deal-fast", "board-locate",  "board-human",
                              "board-computer", "board-declare",   "board-timeout", "board-end",
                              "table-deal",     "table-turns"};

// The first node of a tree (depth first) for which `match` holds, or none.
const json* find(const json& node, const std::function<bool(const json&)>& match) {
    if (match(node)) return &node;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (const json* found = find(child, match)) return found;
    return nullptr;
}
const json* named(const json& answer, const std::string& name) {
    return find(answer["scene"], [&name](const json& n) { return n.value("name", "") == name; });
}
const json* withImage(const json& answer, const std::string& image) {
    return find(answer["scene"], [&image](const json& n) { return n.value("image", "") == image; });
}
std::string textOf(const json& answer, const std::string& name) {
    const json* node = named(answer, name);
    return node ? node->value("text", "") : "";
}
std::string wait(double seconds) {
    return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}";
}
const std::string kTree = R"({"cmd":"tree"})";
const std::string kQuit = R"({"cmd":"quit"})";

TEST_F(GameProgram, BoardPagesAreListedAndDraw) {
    Outcome list = runProgram(game({"--show", "list"}));
    ASSERT_EQ(list.status, 0);
    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        EXPECT_NE(list.out.find(std::string("\n") + page + "\t"), std::string::npos) << list.out;
        const std::string shot = data.file(std::string(page) + ".png");
        Outcome shown =
            runProgram(game({"--show", page, "--headless", "--frames", "30", "--screenshot", shot}));
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

// The player's turn by keys, 0.6 s after it opens and a key every 0.35 s: the highlight shows on
// the centre cell, goes up, left, left again onto the taken koma, right, down, right, and Return
// exchanges the cell it is on; then the highlight goes.
TEST_F(GameProgram, TheHumanPageWalksTheHighlightAndExchanges) {
    Outcome outcome = control({kTree, wait(0.75), kTree, wait(0.7), kTree, wait(1.5), kTree, kQuit},
                              {"--show", "board-human"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<json> lines = answers(outcome);
    ASSERT_EQ(lines.size(), 8u);
    auto centre = [](const json* node) {
        const json& box = (*node)["box"];
        return std::pair<double, double>(box[0].get<double>() + box[2].get<double>() / 2,
                                         box[1].get<double>() + box[3].get<double>() / 2);
    };
    const json* focus = named(lines[0], "key_focus");
    const json* seat0 = named(lines[0], "seat0");
    ASSERT_TRUE(focus && seat0);
    EXPECT_TRUE((*focus)["visible"].get<bool>());
    // The seat's centre is its box's centre cell (the seat sways slowly).
    const auto [x0, y0] = centre(focus);
    EXPECT_NEAR(x0, centre(seat0).first, 2);
    EXPECT_NEAR(y0, centre(seat0).second, 2);

    const json* up = named(lines[2], "key_focus");
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(centre(up).first, x0, 2);
    EXPECT_NEAR(centre(up).second, y0 + 130, 4);
    const json* taken = named(lines[4], "key_focus");
    ASSERT_NE(taken, nullptr);
    EXPECT_NEAR(centre(taken).first, x0 - 280, 2) << "on the taken koma, left of the box";
    EXPECT_NEAR(centre(taken).second, y0 - 160, 4);

    const json* after = named(lines[6], "key_focus");
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE((*after)["visible"].get<bool>());
    EXPECT_NE(textOf(lines[6], "board_state").find("seat"), std::string::npos);
}

// The other moments: a declaration's mark on its seat, the time running out (the taken koma
// dropped for the player), the crown 5 s after the end of the round.
TEST_F(GameProgram, TheMomentPagesOpenOnTheirMoments) {
    {
        Outcome outcome = control({kTree, kQuit}, {"--show", "board-declare"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(textOf(lines[0], "board_event").find("declares"), std::string::npos)
            << textOf(lines[0], "board_event");
        EXPECT_TRUE(withImage(lines[0], "gu_icon_clausa.png") || withImage(lines[0], "gu_icon_euphoria.png"));
    }
    {
        Outcome outcome = control({kTree, wait(3.5), kTree, kQuit}, {"--show", "board-timeout"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 4u);
        // The clock under 3 s, then the drop the time-out forced.
        const json* timer = named(lines[0], "timer");
        ASSERT_NE(timer, nullptr);
        EXPECT_NE(find(*timer, [](const json& n) { return n.value("text", "").rfind("00", 0) == 0; }),
                  nullptr);
        EXPECT_EQ(textOf(lines[0], "board_event"), "");
        EXPECT_NE(textOf(lines[2], "board_event").find("time is out"), std::string::npos)
            << textOf(lines[2], "board_event");
    }
    {
        Outcome outcome = control({kTree, wait(5.3), kTree, kQuit}, {"--show", "board-end"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_NE(textOf(lines[0], "board_event").find("wins"), std::string::npos);
        EXPECT_EQ(withImage(lines[0], "gu_res_crown.png"), nullptr);
        EXPECT_NE(withImage(lines[2], "gu_res_crown.png"), nullptr);
    }
}

}  // namespace
}  // namespace program_test
