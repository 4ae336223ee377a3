// The game played through the control channel as a separate program: start-up to the title with
// the texts and the progress, every command, errors, the end of the input, quitting from the title,
// a damaged save file, a run that repeats with a seed, and the languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/game/app/program/program_fixture.h"

namespace {

using nlohmann::json;
using program_test::GameProgram;
using program_test::Outcome;
using program_test::runProgram;

// Binary mode keeps the bytes as they are, so two results can be compared exactly. A file that
// cannot be opened gives an empty string and no error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first node of a tree (depth first) with that text key, or null.
const json* findKey(const json& node, const std::string& key) {
    // A node without a text key counts as having an empty one, so it is passed over for a real
    // key. The pointer returned leads into the caller's tree and is valid only as long as that
    // tree lives.
    if (node.value("textKey", "") == key) return &node;
    const auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (const json& child : *children) {
        // Null from one child only means that its branch has no match, so the search goes on with
        // the next sibling.
        if (const json* found = findKey(child, key)) return found;
    }
    return nullptr;
}

// Two runs share one data folder. The first starts without a save and ends by quit, the second
// finds the file of the first and ends when its input does, so the count goes from 1 to 2 and both
// ways of ending are seen to save.
TEST_F(GameProgram, AHeadlessStartReachesTheTitleAndCountsTheStartInTheSaveFile) {
    Outcome outcome =
        control({R"({"cmd":"scene"})", R"({"cmd":"tree"})", R"({"cmd":"progress"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 4u) << outcome.out;
    // The whole object is compared, so an added field fails this as surely as a changed one.
    EXPECT_EQ(lines[0], json::parse(R"({"ok":true,"scene":"CxUiTitleScene","started":true})"));
    // The rooms' places on the map come from the loaded string tables.
    const json* farm = findKey(lines[1]["scene"], "room_place_farm");
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ((*farm)["text"], "Vineyard barn");
    EXPECT_EQ(lines[1]["notification"]["class"], "CxUiNotificationLayer");
    EXPECT_EQ(lines[2]["progress"]["hdr_boot_count"], 1);
    EXPECT_EQ(lines[2]["progress"]["loads"], true);
    EXPECT_EQ(lines[2]["unsaved"], true) << "the raised count is not yet in the file";
    EXPECT_EQ(lines[3]["saved"], true);

    // The file is read back as a game entity, which checks the saved state itself and not just the
    // program's answer about it.
    CxGameEntity saved;
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.boot_count, 1u);
    // The next start counts on from the file.
    outcome = control({R"({"cmd":"progress"})"});
    EXPECT_EQ(answers(outcome).at(0)["progress"]["hdr_boot_count"], 2);
    CxGameEntity again;
    ASSERT_TRUE(readSave(data.path(), again));
    EXPECT_EQ(again.boot_count, 2u) << "the end of the input saves as a quit does";
    EXPECT_TRUE(std::filesystem::exists(data.file(CxGameEntityStore::getSaveFileName(1))))
        << "the start-up backup";
}

// One session sends twenty commands and the checks find each answer by its position, so a command
// inserted in the middle shifts every later index. Answers 0 to 14 succeed, 15 to 17 are errors,
// 18 is the quit, and the twentieth command gets none.
TEST_F(GameProgram, EveryCommandAnswersInOrder) {
    const std::string shot = data.file("title.png");
    Outcome outcome = control({
        R"({"cmd":"tap","x":320,"y":512,"id":1})",
        R"({"cmd":"press","x":10,"y":10})",
        R"({"cmd":"move","x":20,"y":10})",
        R"({"cmd":"release","x":30,"y":10})",
        R"({"cmd":"key","name":"space"})",
        R"({"cmd":"tapNode","find":{"tag":3206}})",
        R"({"cmd":"waitFor","find":{"class":"CxUiRoomPopup"},"timeout":1})",
        R"({"cmd":"wait","seconds":0.5})",
        R"({"cmd":"tree"})",
        R"({"cmd":"screenshot","file":")" + shot + R"("})",
        R"({"cmd":"background"})",
        R"({"cmd":"wait","seconds":1})",
        R"({"cmd":"foreground"})",
        R"({"cmd":"scene"})",
        R"({"cmd":"progress"})",
        R"({"cmd":"tapNode","find":{"text":"nowhere"}})",
        R"({"cmd":"fly"})",
        "{broken",
        R"({"cmd":"quit"})",
        R"({"cmd":"scene"})",
    });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 19u) << "nothing is read after quit:\n" << outcome.out;
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(lines[i]["ok"], true) << i << ": " << lines[i].dump();
    EXPECT_EQ(lines[0]["id"], 1);
    EXPECT_EQ(lines[5]["node"]["tag"], 3206);
    // The room chosen opens its popup.
    EXPECT_EQ(lines[6]["node"]["class"], "CxUiRoomPopup");
    // Half a second gives 30 frames, a fixed step of 60 frames to the second.
    EXPECT_EQ(lines[7]["frames"], 30);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_EQ(lines[9]["width"], 640);
    EXPECT_EQ(lines[10], json::parse(R"({"ok":true,"active":false,"saved":true})"));
    // In the background no time passes: the frames of the wait draw nothing.
    EXPECT_EQ(lines[11]["time"], lines[7]["time"]);
    EXPECT_EQ(lines[12], json::parse(R"({"ok":true,"active":true,"saved":null})"));
    EXPECT_EQ(lines[14]["unsaved"], false) << "the background saved it";
    // The three failures differ: a search without a match, an unknown command and a line that is
    // not JSON. None ends the session, since the quit after them is still answered and the status
    // stays 0.
    EXPECT_TRUE(lines[15].contains("error"));
    EXPECT_TRUE(lines[16].contains("error"));
    EXPECT_TRUE(lines[17].contains("error"));
    EXPECT_EQ(lines[18]["saved"], true);
}

// Escape opens the question, the waits let it appear and settle, and return accepts it. Five
// commands but four answers show that the game had ended before the last one was read.
TEST_F(GameProgram, TheBackKeyOnTheTitleAsksAndItsYesSavesAndQuits) {
    Outcome outcome = control({R"({"cmd":"key","name":"escape"})",
                               R"({"cmd":"waitFor","find":{"class":"CxUiQueryPopup"},"timeout":1})",
                               R"({"cmd":"wait","seconds":0.5})", R"({"cmd":"key","name":"return"})",
                               R"({"cmd":"scene"})"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 4u) << "the game ended with the key: " << outcome.out;
    EXPECT_TRUE(lines[3]["ok"]) << lines[3].dump();
    CxGameEntity saved;
    EXPECT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.boot_count, 1u);
}

// The first run exists only to write a genuine save file, which is then altered by one character
// for the second run.
TEST_F(GameProgram, ADamagedSaveFileIsLeftAsItIsAndThePlayIsNotSaved) {
    ASSERT_EQ(control({R"({"cmd":"quit"})"}).status, 0);
    const std::string path = data.file("basestore.xml");
    std::string text = readText(path);
    const size_t boot = text.find("<hdr_boot_count>");
    // Without this stop, npos plus 16 would wrap round to 15 and the digit would land near the
    // start of the file.
    ASSERT_NE(boot, std::string::npos);
    // The tag is 16 characters long, so the digit goes directly in front of the stored value and
    // the file remains well-formed XML.
    text.insert(boot + 16, "1");  // a value the game never wrote
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next run opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    Outcome outcome = control({R"({"cmd":"progress"})", R"({"cmd":"background"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(outcome.status, 0);
    auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["protected"], true);
    EXPECT_EQ(lines[1]["saved"], false);
    EXPECT_EQ(lines[2]["saved"], false);
    EXPECT_EQ(readText(path), text);
}

// Each run gets a fresh folder, because a second run in the first one's folder would find a save
// and count its start as 2. Output and save file are compared whole, so anything taken from the
// real clock or the folder's path would break the match.
TEST_F(GameProgram, TheSameSeedRepeatsTheWholeRun) {
    const std::vector<std::string> session = {R"({"cmd":"wait","seconds":1})", R"({"cmd":"progress"})",
                                              R"({"cmd":"tree"})"};
    platform_test::TempFolder first, second;
    auto runIn = [&](const platform_test::TempFolder& folder) {
        std::string input;
        for (const std::string& line : session) input += line + "\n";
        return runProgram(
            game({"--headless", "--seed", "99", "--control", "-", "--data-dir", folder.path()}, input));
    };
    const Outcome a = runIn(first);
    const Outcome b = runIn(second);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(readText(first.file("basestore.xml")), readText(second.file("basestore.xml")))
        << "the save file's seed and times repeat too";
}

TEST_F(GameProgram, TheLanguageOptionPicksTheTexts) {
    const std::string ask = R"({"cmd":"waitFor","find":{"textKey":"room_place_farm"}})";
    const auto en = answers(control({ask}, {"--lang", "en"}));
    // The invocation is built by hand here because its environment has to be changed before it
    // runs.
    program_test::Invocation japanese =
        game({"--headless", "--control", "-", "--data-dir", data.path(), "--lang", "ja"}, ask + "\n");
    japanese.env["LANGUAGE"] = "en";  // the option wins over the environment
    const auto ja = answers(runProgram(japanese));
    ASSERT_EQ(en.size(), 1u);
    ASSERT_EQ(ja.size(), 1u);
    EXPECT_EQ(en[0]["node"]["text"], "Vineyard barn");
    // The Japanese wording is not fixed: it only has to differ from the English and not be empty,
    // so a translation can be reworded freely.
    EXPECT_NE(ja[0]["node"]["text"], "Vineyard barn");
    EXPECT_FALSE(ja[0]["node"]["text"].get<std::string>().empty());
}

TEST_F(GameProgram, FramesEndTheRunAndTheScreenshotIsItsLastFrame) {
    const std::string shot = data.file("last.png");
    Outcome outcome =
        runProgram(game({"--headless", "--frames", "12", "--screenshot", shot, "--data-dir", data.path()}));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // For an empty or missing file substr throws, which also fails the test.
    EXPECT_EQ(readText(shot).substr(1, 3), "PNG");
    outcome = runProgram(game(
        {"--headless", "--frames", "3", "--screenshot", "/no/such/folder/x.png", "--data-dir", data.path()}));
    // A screenshot that cannot be written turns the run into a failure with status 1, and the
    // message names the path.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("/no/such/folder/x.png"), std::string::npos) << outcome.err;
}

TEST_F(GameProgram, TheGalleryShowsPagesOnADemonstrationProgressOnly) {
    Outcome list = runProgram(game({"--show", "list"}));
    EXPECT_EQ(list.status, 0);
    // The newline put in front lets the first line of the list match as well, so the entry may
    // stand anywhere.
    EXPECT_NE(("\n" + list.out).find("\ntitle\t"), std::string::npos) << "a line of its own: " << list.out;

    const std::string shot = data.file("title.png");
    Outcome page =
        runProgram(game({"--show", "title", "--headless", "--frames", "20", "--screenshot", shot}));
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(defaultDataFolder())) << "the player's folder is left alone";

    Outcome shown =
        runProgram(game({"--show", "title", "--headless", "--control", "-"},
                        "{\"cmd\":\"progress\"}\n{\"cmd\":\"waitFor\",\"find\":{\"tag\":11002}}\n"));
    auto lines = answers(shown);
    ASSERT_EQ(lines.size(), 2u) << shown.err;
    // These amounts belong to the demonstration progress, and the label found by its tag must show
    // the same 1500 coins as the progress answer.
    EXPECT_EQ(lines[0]["progress"]["hdr_own_experience"], 100000);
    EXPECT_EQ(lines[0]["progress"]["hdr_own_coin"], 1500);
    EXPECT_EQ(lines[1]["node"]["text"], "1500") << "the status panel's coins";
    EXPECT_FALSE(std::filesystem::exists(defaultDataFolder()));

    // Naming the player's own folder for a gallery run is refused like a bad argument, with status
    // 2.
    Outcome refused = runProgram(
        game({"--show", "title", "--headless", "--frames", "2", "--data-dir", defaultDataFolder()}));
    EXPECT_EQ(refused.status, 2);
}

}  // namespace
