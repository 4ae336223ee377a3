// The dialogs' gallery pages through the control channel: the help book paged with the arrow,
// paging and Home keys and closed with Escape, the tutorial's book without the back button,
// queries answered with Return and Escape, the settings switched by touch into the progress, the
// records closed, both languages.
#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

// Each test here is a script of commands handed to sessionIn, which runs one session and returns
// the answers in command order. Waits stand between the keys because a key sent while a popup is
// still fading in does nothing. Tests that drop the returned answers rest wholly on the checks
// inside sessionIn.
class DialogPageTest : public ShowPageTest {
  protected:
    /// A session of a page in a language.
    std::vector<json> sessionIn(const std::string& lang, const std::string& page,
                                const std::vector<std::string>& commands) const {
        const program_test::Outcome outcome = control(commands, {"--show", page, "--lang", lang});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out;
        for (const json& line : lines) EXPECT_FALSE(line.contains("error")) << page << ": " << line.dump();
        // Callers index the answers by command position. After a short session the resize fills
        // the gap with null values, so an index such as lines[4] stays inside the vector; the size
        // check above has already recorded the failure.
        lines.resize(commands.size());
        return lines;
    }
    // The text goes into the JSON unescaped, so it must hold no quote or backslash.
    // waitText("3/17", 3) ends in "timeout":3.000000, as std::to_string writes six decimals.
    static std::string waitText(const std::string& text, double timeout = 1) {
        return R"({"cmd":"waitFor","find":{"text":")" + text + R"("},"timeout":)" + std::to_string(timeout) +
               "}";
    }
    // The tag is written as a bare number. The longer default suits its use as a session's first
    // command, when the page is still coming up.
    static std::string waitTag(int tag, double timeout = 3) {
        return R"({"cmd":"waitFor","find":{"tag":)" + std::to_string(tag) + R"(},"timeout":)" +
               std::to_string(timeout) + "}";
    }
    /// Until the page's event readout reads so ("0 1 2 3": shown, then hidden).
    static std::string waitEvents(const std::string& events, double timeout = 2) {
        // Pass the codes alone; the prefix is added here. 0 is showing, 1 shown, 2 hiding, 3
        // hidden, and the readout keeps growing, so a reopened popup needs the whole history.
        return R"({"cmd":"waitFor","find":{"name":"events","text":"events: )" + events + R"("},"timeout":)" +
               std::to_string(timeout) + "}";
    }
};

TEST_F(DialogPageTest, TheHelpBookPagesWithItsKeysAndClosesWithEscape) {
    // Each wait after a page key names a different text from the wait before it, so a key that did
    // nothing cannot pass. The last Return reopens the book on 3/17, not on the Contents page it
    // was closed on.
    const auto lines = sessionIn("en", "help_rule",
                                 {
                                     waitText("3/17", 3),
                                     waitEvents("0 1"),
                                     key("right"),
                                     waitText("4/17"),
                                     key("left"),
                                     waitText("3/17"),
                                     key("pagedown"),
                                     waitText("4/17"),
                                     key("pageup"),
                                     waitText("3/17"),
                                     key("home"),
                                     waitText("Contents"),
                                     waitText("-/-"),
                                     key("escape"),
                                     waitEvents("0 1 2 3"),
                                     key("return"),
                                     waitText("3/17", 2),
                                     kTree,
                                 });
    EXPECT_EQ(text(lines.back(), "below"), "taps below: 0") << "no key reached the screen beneath";
}

TEST_F(DialogPageTest, TheTutorialsBookAndTheIndexInJapanese) {
    // Previous, an empty place, next: no back button, no index (Home does nothing).
    const auto guide =
        sessionIn("en", "help_guide",
                  {waitText("1/3", 3), waitEvents("0 1"), key("home"), key("right"), waitText("2/3"), kTree});
    const json& scene = guide.back()["scene"];
    EXPECT_NE(byTag(scene, 12015), nullptr);
    EXPECT_NE(byTag(scene, 12016), nullptr);
    EXPECT_EQ(byTag(scene, 12013), nullptr);
    EXPECT_EQ(byTag(scene, 12014), nullptr);
    sessionIn("ja", "help_index",
              {waitText("目次", 3), waitText("-/-"), waitEvents("0 1"), key("left"), waitText("目次"),
               key("escape"), waitEvents("0 1 2 3")});
}

TEST_F(DialogPageTest, QueriesAnswerReturnAndEscape) {
    for (const char* page : {"query_ok", "query_yes_no", "query_never"}) {
        // The checks in sessionIn fail at the same lines for each query, so the trace tells which
        // page it was.
        SCOPED_TRACE(page);
        // Return has two parts: it answers the open query, and once that is hidden it opens the
        // query again for Escape to close.
        sessionIn("en", page,
                  {waitTag(12010), waitEvents("0 1"), key("return"), waitEvents("0 1 2 3"), key("return"),
                   waitEvents("0 1 2 3 0 1"), key("escape"), waitEvents("0 1 2 3 0 1 2 3")});
    }
}

TEST_F(DialogPageTest, TheSettingsGoIntoTheProgressAndTheRecordsClose) {
    const auto lines = sessionIn("en", "config",
                                 {waitTag(12019), waitEvents("0 1"), tapTag(12019), tapTag(12020),
                                  R"({"cmd":"progress"})", key("escape"), waitEvents("0 1 2 3")});
    // Index 4 is the progress command, asked before Escape, so the taps must have reached the
    // progress while the dialog was still open.
    const json& progress = lines[4]["progress"];
    EXPECT_EQ(progress["hdr_enabled_sound"], 0);
    EXPECT_EQ(progress["hdr_enabled_fast_game"], 1);
    EXPECT_EQ(progress["hdr_enabled_music"], 1);

    sessionIn("en", "record_room",
              {waitText("Market Square", 3), waitEvents("0 1"), key("escape"), waitEvents("0 1 2 3")});
    sessionIn("ja", "record_all",
              {waitText("全部屋の記録", 3), waitEvents("0 1"), key("escape"), waitEvents("0 1 2 3")});
}

}  // namespace
}  // namespace show_test
