// The title's gallery pages in maho-game: the refused save file's label and query with "no" and the
// label's OK, the review query's moment, and the pages in Japanese.
#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

using program_test::Outcome;

// Adds to the page tests a run in a chosen language and a search by text key, which finds a text
// whatever language it is shown in.
class TitlePageTest : public ShowPageTest {
  protected:
    // Works like session() with a language added, but checks just the exit status and the number
    // of answers; the error output is printed when the status is wrong.
    std::vector<json> sessionIn(const std::string& language, const std::string& page,
                                const std::vector<std::string>& commands) const {
        const Outcome outcome = control(commands, {"--show", page, "--lang", language});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out;
        // A failed EXPECT does not stop the test, so a short run is padded with null answers to
        // keep the callers' indices in range.
        lines.resize(commands.size());
        return lines;
    }
    static const json* byKey(const json& tree, const std::string& key) {
        return find(tree, [&key](const json& n) { return n.value("textKey", "") == key; });
    }
};

TEST_F(TitlePageTest, ARefusedSaveShowsTheLabelAndAsksAndNoKeepsTheLabel) {
    // Waits and taps are answered too, so the trees are answers 1, 5 and 8 and the progress is
    // answer 2.
    const auto lines = session("title-load-error", {wait(2.5), kTree, R"({"cmd":"progress"})", tapTag(12011),
                                                    wait(0.6), kTree, tapTag(12009), wait(0.6), kTree});
    const json& first = lines[1]["scene"];
    const json* label = byTag(first, 2006);
    ASSERT_NE(label, nullptr);
    // Searched under the label, so the same text elsewhere in the scene would not count.
    EXPECT_NE(byKey(*label, "msg_write_protect"), nullptr);
    EXPECT_NE(byClass(first, "CxUiQueryPopup"), nullptr);
    EXPECT_EQ(lines[2]["protected"], true);
    // "No": the query goes, the label stays; its OK asks again.
    EXPECT_EQ(byClass(lines[5]["scene"], "CxUiQueryPopup"), nullptr);
    EXPECT_NE(byTag(lines[5]["scene"], 2006), nullptr);
    EXPECT_NE(byClass(lines[8]["scene"], "CxUiQueryPopup"), nullptr);
}

TEST_F(TitlePageTest, TheReviewQueryComesThreeSecondsIn) {
    // The trees are taken about 2.5 s and 3.5 s in, one on either side of the query's moment.
    const auto lines = session("title-review", {wait(2.5), kTree, wait(1.0), kTree});
    EXPECT_EQ(byClass(lines[1]["scene"], "CxUiQueryPopup"), nullptr);
    const json* query = byClass(lines[3]["scene"], "CxUiQueryPopup");
    ASSERT_NE(query, nullptr);
    for (int tag : {12012, 12011, 12010}) EXPECT_NE(byTag(*query, tag), nullptr) << tag;
}

TEST_F(TitlePageTest, ThePagesSpeakJapanese) {
    struct Case {
        const char* page;
        const char* piece;
        const char* key;  // a text of the page, by key
        const char* english;
    };
    // An empty English text means that the wording is not compared for that page.
    const Case cases[] = {
        {"title", "CxUiTitleMapLayer", "room_place_market", "The fountain"},
        {"title-room-farm", "CxUiRoomPopup", "room_desc_farm", ""},
        {"title-room-locked", "CxUiRoomLockedPopup", "room_lock_shaman", ""},
        {"title-load-error", "CxUiQueryPopup", "msg_write_protect",
         "Your save could not be read.\nTap OK to restore it."},
    };
    for (const Case& c : cases) {
        // Each page runs twice, as two separate programs, so no language setting carries over in
        // memory.
        const auto en = sessionIn("en", c.page, {wait(0.5), kTree});
        const auto ja = sessionIn("ja", c.page, {wait(0.5), kTree});
        ASSERT_NE(byClass(ja[1]["scene"], c.piece), nullptr) << c.page;
        const json* english = byKey(en[1]["scene"], c.key);
        const json* japanese = byKey(ja[1]["scene"], c.key);
        ASSERT_NE(english, nullptr) << c.page;
        ASSERT_NE(japanese, nullptr) << c.page;
        if (*c.english) {
            EXPECT_EQ((*english)["text"], c.english) << c.page;
        }
        // A text that fell back to English fails here; an empty one would pass as different, hence
        // the next check.
        EXPECT_NE((*japanese)["text"], (*english)["text"]) << c.page;
        EXPECT_FALSE((*japanese)["text"].get<std::string>().empty()) << c.page;
    }
}

}  // namespace
}  // namespace show_test
