// The dialogs' gallery pages played through maho-game's control channel: the help book paged with
// the arrow, paging and Home keys and closed with Escape, queries answered with Return and
// Escape, the settings switched by a touch into the progress, records closed, both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace {

using nlohmann::json;
using program_test::GameProgram;
using program_test::Outcome;
using program_test::runProgram;

// Drives whole runs of the game program from outside: play starts it headless on one gallery page,
// feeds it JSON commands on standard input and checks that each gets a successful answer. The
// small static helpers build the command lines, and the tests string them into scripts of waiting,
// pressing keys and waiting for the result. Commands run in order, so a script first waits for the
// page's content, then for the popup to settle, and then sends input. Only the settings test reads
// the content of an answer; for the others, a wait that succeeds is the check.
class DialogPages : public GameProgram {
  protected:
    /// Runs a page with the commands; every answer must be a success.
    std::vector<json> play(const std::string& page, const std::vector<std::string>& commands,
                           const std::string& lang = "en") {
        std::string input;
        // One command a line; the program is expected to answer each with one line, so answers and
        // commands share their index.
        for (const std::string& line : commands) input += line + "\n";
        Outcome outcome =
            runProgram(game({"--show", page, "--headless", "--control", "-", "--lang", lang}, input));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out << outcome.err;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].value("ok", false), true)
                << page << " " << commands[i] << ": " << lines[i].dump();
        return lines;
    }
    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    // waitText below has the same limit for its text.
    static std::string key(const std::string& name) { return R"({"cmd":"key","name":")" + name + "\"}"; }
    static std::string waitText(const std::string& text, double timeout = 1) {
        return R"({"cmd":"waitFor","find":{"text":")" + text + R"("},"timeout":)" + std::to_string(timeout) +
               "}";
    }
    // A fixed second, not a condition. The scripts put it between the first sight of the content
    // and the first key or tap.
    static std::string waitShown() { return R"({"cmd":"wait","seconds":1})"; }
    /// The line the page shows once the popup is closed.
    static std::string waitClosed() { return R"({"cmd":"waitFor","find":{"name":"again"},"timeout":2})"; }
};

TEST_F(DialogPages, TheHelpBookPagesWithItsKeysAndClosesWithEscape) {
    // Right and Page Down both lead from 3 to 4, left and Page Up back to 3. Home goes to the
    // contents, which have no page number and show "-/-". Return after closing opens the book anew
    // at 3/17, not at the contents where it was left.
    play("help_rule", {
                          waitText("3/17", 3),
                          waitShown(),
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
                          waitClosed(),
                          key("return"),
                          waitText("3/17", 2),
                      });
}

TEST_F(DialogPages, WithoutTheBackButtonAndInJapanese) {
    // The tutorial's book: previous, an empty place, next; no index, so Home does nothing.
    play("help_guide", {waitText("1/3", 3), waitShown(), key("home"), key("right"), waitText("2/3"),
                        R"({"cmd":"waitFor","find":{"tag":12016,"class":"CCxMenuItemSprite"},"timeout":1})"});
    // On the contents there is no previous page, so the left key must leave them in place.
    play("help_index",
         {waitText("目次", 3), waitText("-/-"), waitShown(), key("left"), waitText("目次"), key("escape"),
          waitClosed()},
         "ja");
}

TEST_F(DialogPages, QueriesAnswerReturnAndEscape) {
    // Each query is closed twice, first with Return and then with Escape. The Return between them
    // goes to the page behind, which opens the query again.
    for (const char* page : {"query_ok", "query_yes_no", "query_never"}) {
        SCOPED_TRACE(page);
        play(page, {R"({"cmd":"waitFor","find":{"tag":12010},"timeout":3})", waitShown(), key("return"),
                    waitClosed(), key("return"), R"({"cmd":"waitFor","find":{"tag":12010},"timeout":2})",
                    waitShown(), key("escape"), waitClosed()});
    }
}

TEST_F(DialogPages, TheSettingsGoIntoTheProgressAndTheRecordsClose) {
    // The progress is asked for before Escape, so the switches must store their state when tapped
    // and not when the dialog closes.
    std::vector<json> lines = play("config", {
                                                 R"({"cmd":"waitFor","find":{"tag":12019},"timeout":3})",
                                                 waitShown(),
                                                 R"({"cmd":"tapNode","find":{"tag":12019}})",
                                                 R"({"cmd":"tapNode","find":{"tag":12020}})",
                                                 R"({"cmd":"progress"})",
                                                 key("escape"),
                                                 waitClosed(),
                                             });
    // Stops the test before an answer is read by index; the fifth command, at index 4, is the
    // progress query.
    ASSERT_EQ(lines.size(), 7u);
    const json& progress = lines[4]["progress"];
    // The switches are stored as the numbers 0 and 1. Music was not meant to be touched by the two
    // taps and must still be on.
    EXPECT_EQ(progress["hdr_enabled_sound"], 0);
    EXPECT_EQ(progress["hdr_enabled_fast_game"], 1);
    EXPECT_EQ(progress["hdr_enabled_music"], 1);

    for (const char* page : {"record_room", "record_all"}) {
        SCOPED_TRACE(page);
        play(page, {waitText("Records", 3), waitShown(), key("escape"), waitClosed()});
    }
    // These scripts end with the popup still open; play also expects the program to exit with
    // status 0 then.
    play("record_room", {waitText("Market Square", 3)});
    play("record_all", {waitText("全部屋の記録", 3)}, "ja");
}

}  // namespace
