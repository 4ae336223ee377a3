// The title played end to end through the control channel of maho-game: a new player's first title,
// the farm's popup with its records and back, the start, the desktop's ranking and store, and
// settings that outlive the process; the progress in memory and the save file read after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace {

using nlohmann::json;
using program_test::GameProgram;
using program_test::Outcome;

// The first node of a tree (depth first) for which `match` holds, or null.
template <typename Match>
const json* find(const json& node, const Match& match) {
    // The node itself is tested before its children, so a search can return the very root it was
    // given. The pointer leads into the caller's tree, which must outlive it.
    if (match(node)) return &node;
    // A leaf may lack the "children" key altogether; that ends this branch instead of being an
    // error.
    const auto children = node.find("children");
    if (children == node.end()) return nullptr;
    for (const json& child : *children) {
        if (const json* found = find(child, match)) return found;
    }
    return nullptr;
}
// A node without a tag counts as -1, so -1 is no use as a tag to look for. The tests pass a
// subtree here when a match elsewhere on the screen must not count.
const json* byTag(const json& tree, int tag) {
    return find(tree, [tag](const json& n) { return n.value("tag", -1) == tag; });
}
const json* byClass(const json& tree, const std::string& name) {
    return find(tree, [&name](const json& n) { return n.value("class", "") == name; });
}
// Matches the key of a text and not the words shown, so these checks do not depend on the
// language.
const json* byKey(const json& tree, const std::string& key) {
    return find(tree, [&key](const json& n) { return n.value("textKey", "") == key; });
}

// Builds one line of input: tapTag(3206) gives {"cmd":"tapNode","find":{"tag":3206}}. It must hold
// no line break, since control() ends each command with one.
std::string tapTag(int tag) {
    return R"({"cmd":"tapNode","find":{"tag":)" + std::to_string(tag) + "}}";
}
const json* byText(const json& tree, const std::string& text) {
    return find(tree, [&text](const json& n) { return n.value("text", "") == text; });
}
// The progress without the save's random seed, which every dump draws anew.
json withoutSeed(json progress) {
    // The argument is a copy, so the progress held by the caller keeps its seed and can be
    // compared again.
    progress.erase("hdr_seed_L");
    progress.erase("hdr_seed_H");
    return progress;
}

// Gives the popup up to 2 seconds to appear. The tests follow it with a fixed wait before they tap
// inside the popup or read the tree.
std::string waitClass(const std::string& name) {
    return R"({"cmd":"waitFor","find":{"class":")" + name + R"("},"timeout":2})";
}
std::string wait(double seconds) {
    return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}";
}
constexpr const char* kTree = R"({"cmd":"tree"})";
constexpr const char* kProgress = R"({"cmd":"progress"})";

// Adds to the fixture a session whose answers can be picked by the position of their command. Each
// test has a data folder of its own, so it starts as a new player, while sessions within one test
// share the save.
class TitleProgram : public GameProgram {
  protected:
    // Runs one process from start to exit and returns its answers, so that lines[n] belongs to
    // commands[n]. This rests on one line of output per command, which the size check enforces. A
    // command whose outcome a test does not look at is still checked here for an "error" answer.
    std::vector<json> session(const std::vector<std::string>& commands,
                              std::vector<std::string> more = {}) const {
        const Outcome outcome = control(commands, std::move(more));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out;
        for (const json& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
        // After a count mismatch the list is cut or padded with nulls, so the fixed positions used
        // by the tests stay inside the vector.
        lines.resize(commands.size());
        return lines;
    }
};

TEST_F(TitleProgram, ANewPlayerOpensTheFarmLooksAtItsRecordsAndComesBack) {
    const auto lines = session({
        kProgress,                           // 0
        kTree,                               // 1
        tapTag(3206),                        // 2: the farm
        waitClass("CxUiRoomPopup"),          // 3
        wait(0.5),                           // 4
        kTree,                               // 5
        tapTag(12018),                       // 6: its records
        waitClass("CxUiRecordPopup"),        // 7
        wait(0.5),                           // 8
        kTree,                               // 9
        tapTag(12009),                       // 10: closed: back to the farm
        wait(0.6),                           // 11
        kTree,                               // 12
        kProgress,                           // 13
        R"({"cmd":"key","name":"escape"})",  // 14: the popup's close
        wait(0.5),                           // 15
        kTree,                               // 16
        R"({"cmd":"quit"})",                 // 17
    });
    // A new player: room 6 open, 10 coins, on the first area.
    const json& before = lines[0]["progress"];
    EXPECT_EQ(before["hdr_own_coin"], 10);
    EXPECT_EQ(before["room_06_lock_state"], 1);
    EXPECT_EQ(before["room_05_lock_state"], 0);
    EXPECT_EQ(before["hdr_current_area_id"], 1);
    EXPECT_EQ(before["hdr_current_room_id"], 6);
    // The new player's progress exists in memory but not yet in the save file; the answer to quit
    // at the end reports it saved.
    EXPECT_EQ(lines[0]["unsaved"], true);

    const json& title = lines[1]["scene"];
    EXPECT_EQ(title["class"], "CxUiTitleScene");
    // Both nodes are asserted, not just expected, because the next check dereferences the farm's
    // node and would crash on null.
    ASSERT_NE(byTag(title, 3206), nullptr);
    ASSERT_NE(byTag(title, 3205), nullptr);
    // Searches below the farm's node alone, so a guide attached to another room would not satisfy
    // it.
    EXPECT_NE(byKey(*byTag(title, 3206), "msg_touch_this"), nullptr) << "the first guide points at the farm";
    EXPECT_EQ(byTag(title, 3501), nullptr) << "no bonus coin yet";
    EXPECT_NE(byKey(title, "area_name_negrar"), nullptr) << "the status panel names the area";

    const json* room = byClass(lines[5]["scene"], "CxUiRoomPopup");
    ASSERT_NE(room, nullptr);
    EXPECT_NE(byKey(*room, "room_name_farm"), nullptr);
    EXPECT_NE(byKey(*room, "room_desc_farm"), nullptr);
    EXPECT_NE(byKey(*room, "msg_touch_this"), nullptr) << "the start button's guide";
    for (int tag : {12018, 12009, 12019}) EXPECT_NE(byTag(*room, tag), nullptr) << tag;

    const json* records = byClass(lines[9]["scene"], "CxUiRecordPopup");
    ASSERT_NE(records, nullptr);
    EXPECT_NE(byText(*records, "Farm"), nullptr) << "the farm's own records";
    // The two popups replace each other instead of stacking; closing the records has to bring the
    // room popup back, as the tree at 12 shows.
    EXPECT_EQ(byClass(lines[9]["scene"], "CxUiRoomPopup"), nullptr) << "the room popup went";

    EXPECT_EQ(byClass(lines[12]["scene"], "CxUiRecordPopup"), nullptr);
    EXPECT_NE(byClass(lines[12]["scene"], "CxUiRoomPopup"), nullptr) << "back at the farm";
    // Compares the whole progress from before the visit with the one after it, so any field
    // changed by merely opening popups shows up, not just the coins.
    EXPECT_EQ(withoutSeed(lines[13]["progress"]), withoutSeed(before)) << "looking changes nothing";
    EXPECT_EQ(byClass(lines[16]["scene"], "CxUiRoomPopup"), nullptr) << "Escape closed it";
    EXPECT_EQ(lines[17]["saved"], true);

    CxGameEntity saved;
    // session() returns after the process has ended, so this reads what really reached the disk,
    // apart from what the control channel claimed.
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.boot_count, 1u);
    EXPECT_EQ(saved.current_area_id, 1);
    EXPECT_EQ(saved.current_room_id, 6);
}

TEST_F(TitleProgram, TheStartButtonOfAStartableRoomLeavesTheTitle) {
    // There is no quit here: the input simply ends after the last command, and session() still
    // requires exit status 0.
    const auto lines = session({
        tapTag(3206),
        waitClass("CxUiRoomPopup"),
        wait(0.5),
        tapTag(12019),
        wait(1.0),
        R"({"cmd":"scene"})",
        kTree,
        kProgress,
    });
    EXPECT_EQ(lines[5]["scene"], "CxUiMahoScene");
    EXPECT_EQ(lines[7]["progress"]["room_06_game_in_count"], 1);
    // A new player has 10 coins, as the test above checks, so entering the farm once leaves 10 - 1
    // = 9.
    EXPECT_EQ(lines[7]["progress"]["hdr_own_coin"], 9) << "the farm's fee";
}

TEST_F(TitleProgram, OnTheDesktopTheRankingIsTheLocalRecordsAndTheStoreANotice) {
    // The last two commands have no check of their own below. They are covered by session(), which
    // fails the test if either answer holds an "error".
    const auto lines = session({
        tapTag(4005),  // the ranking
        waitClass("CxUiRecordPopup"),
        wait(0.5),
        kTree,
        tapTag(12009),
        wait(0.6),
        tapTag(4004),  // the about box
        waitClass("CxUiTitleAboutPopup"),
        wait(0.5),
        kTree,
        R"({"cmd":"tapNode","find":{"text":"Rate maho in the store"}})",
        R"({"cmd":"waitFor","find":{"textKey":"msg_no_store"},"timeout":1})",
    });
    const json* records = byClass(lines[3]["scene"], "CxUiRecordPopup");
    ASSERT_NE(records, nullptr);
    EXPECT_NE(byText(*records, "All rooms"), nullptr) << "the records of every room";
    const json* about = byClass(lines[9]["scene"], "CxUiTitleAboutPopup");
    ASSERT_NE(about, nullptr);
    // The label carries several facts in one text, so it is found by a part of it, and the
    // program's version and the save's state are then looked for in the same node.
    const json* version = find(*about, [](const json& n) {
        return n.value("text", "").find("Core ver.1.3.3") != std::string::npos;
    });
    ASSERT_NE(version, nullptr);
    EXPECT_NE((*version)["text"].get<std::string>().find(std::string(" ver.") + MAHO_VERSION),
              std::string::npos);
    EXPECT_NE((*version)["text"].get<std::string>().find("Save new"), std::string::npos);
}

TEST_F(TitleProgram, SettingsSwitchedOffAndOnOutliveTheProcess) {
    // Tags are unique only within a popup: 12018 opens the records in the farm's popup but is the
    // music switch here. The settings popup must therefore be up before the taps are sent.
    const std::vector<std::string> openSettings = {tapTag(4003), waitClass("CxUiConfigPopup"), wait(0.5)};
    std::vector<std::string> first = openSettings;
    // The constants are wrapped in std::string because the elements of a braced list in a
    // range-for must share one type.
    for (const std::string& line : {tapTag(12018), wait(0.2), tapTag(12019), wait(0.2), tapTag(12020),
                                    std::string(kProgress), std::string(R"({"cmd":"quit"})")}) {
        first.push_back(line);
    }
    const auto off = session(first);
    // Opening the settings takes positions 0 to 2 and the taps with their waits 3 to 7, so the
    // progress is answer 8. A command added earlier shifts it.
    const json& switched = off[8]["progress"];
    EXPECT_EQ(switched["hdr_enabled_music"], 0);
    EXPECT_EQ(switched["hdr_enabled_sound"], 0);
    EXPECT_EQ(switched["hdr_enabled_fast_game"], 1);
    CxGameEntity saved;
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.enabled_music, 0);
    EXPECT_EQ(saved.enabled_sound, 0);
    EXPECT_EQ(saved.enabled_fast_game, 1);

    // A second process on the same folder starts with them, and turning them back on sticks too.
    std::vector<std::string> second = {kProgress};
    // The progress is asked for before the popup opens, so answer 0 shows what was loaded from the
    // save. The tree then lands at 4 and the final progress at 10.
    second.insert(second.end(), openSettings.begin(), openSettings.end());
    for (const std::string& line :
         {std::string(kTree), tapTag(12018), wait(0.2), tapTag(12019), wait(0.2), tapTag(12020),
          std::string(kProgress), std::string(R"({"cmd":"quit"})")}) {
        second.push_back(line);
    }
    const auto on = session(second);
    EXPECT_EQ(on[0]["progress"]["hdr_enabled_music"], 0);
    EXPECT_EQ(on[0]["progress"]["hdr_enabled_fast_game"], 1);
    EXPECT_EQ(on[0]["progress"]["hdr_boot_count"], 2);
    // The switches show what was saved: the music's "off" face, fast game's "on".
    const json* music = byTag(on[4]["scene"], 12018);
    ASSERT_NE(music, nullptr);
    // Hidden nodes are passed over, and a missing "visible" counts as hidden, so the face found is
    // the one the player sees. The prefix match accepts either face, leaving the next check to
    // tell which.
    const json* face = find(*music, [](const json& n) {
        return n.value("visible", false) && n.value("image", "").find("gu_btn_icon_music_") == 0;
    });
    ASSERT_NE(face, nullptr);
    EXPECT_EQ((*face)["image"], "gu_btn_icon_music_off.png");
    EXPECT_EQ(on[10]["progress"]["hdr_enabled_music"], 1);
    EXPECT_EQ(on[10]["progress"]["hdr_enabled_sound"], 1);
    EXPECT_EQ(on[10]["progress"]["hdr_enabled_fast_game"], 0);
    // A fresh object, so values left from the first load cannot pass for the second save.
    CxGameEntity again;
    ASSERT_TRUE(readSave(data.path(), again));
    EXPECT_EQ(again.enabled_music, 1);
    EXPECT_EQ(again.enabled_sound, 1);
    EXPECT_EQ(again.enabled_fast_game, 0);
}

}  // namespace
