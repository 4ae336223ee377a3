// The match pieces' gallery pages run in maho-game as a separate program: every page opens, and
// the effects that remove themselves leave no node behind in the scene or the notification layer
// (read with the control channel's tree at chosen moments), while the replay brings them back.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace {

using nlohmann::json;
using program_test::GameProgram;
using program_test::Outcome;

/// Nodes of a tree answer's part ("scene" or "notification") that match, depth first.
int countNodes(const json& node, const std::function<bool(const json&)>& matches) {
    int n = matches(node) ? 1 : 0;
    if (node.contains("children")) {
        for (const json& child : node["children"]) n += countNodes(child, matches);
    }
    return n;
}

std::function<bool(const json&)> field(const std::string& key, const std::string& value) {
    return [key, value](const json& node) { return node.contains(key) && node[key] == value; };
}

class ShowPagesTest : public GameProgram {
  protected:
    /// The trees of a page at the given moments (seconds after the channel opens).
    std::vector<json> treesAt(const std::string& page, const std::vector<float>& moments) {
        std::vector<std::string> commands;
        float now = 0;
        for (float at : moments) {
            std::ostringstream wait;
            wait << R"({"cmd":"wait","seconds":)" << (at - now) << "}";
            commands.push_back(wait.str());
            commands.push_back(R"({"cmd":"tree"})");
            now = at;
        }
        const Outcome outcome = control(commands, {"--show", page, "--seed", "1"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<json> trees;
        for (const json& answer : answers(outcome)) {
            if (answer.contains("scene") && answer["scene"].is_object()) trees.push_back(answer);
        }
        EXPECT_EQ(trees.size(), moments.size()) << outcome.out << outcome.err;
        return trees;
    }
};

TEST_F(ShowPagesTest, EveryPageOfTheMatchPiecesOpens) {
    const Outcome list = runProgram(game({"--show", "list"}));
    ASSERT_EQ(list.status, 0);
    std::vector<std::string> pages;
    for (const std::string& line : list.outLines()) {
        const std::string name = line.substr(0, line.find('\t'));
        if (name.rfind("fx-", 0) == 0 || name.rfind("match-", 0) == 0) pages.push_back(name);
    }
    // Ten effects, the ten rooms' backgrounds, seven menus, two clocks, two master draws, the plates.
    EXPECT_EQ(pages.size(), 32u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const Outcome outcome =
            control({R"({"cmd":"wait","seconds":0.5})", R"({"cmd":"scene"})"}, {"--show", page});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1]["scene"], "CxUiShowStage");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(ShowPagesTest, EffectsThatEndRemoveThemselvesAndTheReplayBringsThemBack) {
    struct Case {
        const char* page;
        const char* part;  // "scene" or "notification"
        std::function<bool(const json&)> node;
        std::vector<float> moments;
        std::vector<int> counts;  // of matching nodes at each moment
    };
    const Case cases[] = {
        // Gone 2.1 s after it opened; every 4 s it opens again.
        {"fx-gate-open", "scene", field("name", "gate_splash"), {0.3f, 2.5f, 4.3f}, {1, 0, 1}},
        {"fx-gate-leave", "scene", field("name", "gate_splash"), {2.0f, 3.5f}, {1, 0}},
        {"fx-gate-still", "scene", field("name", "gate_splash"), {5.0f}, {1}},
        // 0.5 s of wait and 4.8 s on screen.
        {"fx-instant-panel", "scene", field("text", "maho!"), {1.0f, 5.6f}, {1, 0}},
        {"fx-room-unlocked", "scene", field("textKey", "txt_room_unlock"), {1.0f, 7.5f}, {1, 0}},
        {"fx-rings", "scene", field("image", "gu_icon_ring_180.png"), {0.5f, 2.6f}, {8, 0}},
        {"match-menu-last", "scene", field("image", "gu_icon_ring_180.png"), {2.0f, 4.2f}, {10, 0}},
        {"match-master", "scene", field("class", "CxUiMahoDecideMaster"), {0.3f, 4.3f, 6.3f}, {1, 0, 1}},
        // The status panel leaves after 8.5 s; the level-ups are at 8.5 and 15.3 s and go 5.2 s later.
        {"fx-reward-levelup", "notification", field("class", "CxUiStatusPanel"), {1.0f, 9.5f}, {1, 0}},
        {"fx-reward-levelup",
         "notification",
         field("class", "LayerColor"),
         {10.0f, 14.5f, 16.0f, 21.2f},
         {2, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::vector<json> trees = treesAt(c.page, c.moments);
        for (size_t i = 0; i < trees.size(); ++i) {
            SCOPED_TRACE(c.moments[i]);
            EXPECT_EQ(countNodes(trees[i][c.part], c.node), c.counts[i]);
        }
    }
}

TEST_F(ShowPagesTest, TheRewardPageLeavesTheNotificationLayerEmpty) {
    const std::vector<json> trees = treesAt("fx-reward-levelup", {1.0f, 16.0f, 22.0f});
    ASSERT_EQ(trees.size(), 3u);
    const auto visibleText = [](const std::string& text) {
        return [text](const json& node) {
            return node.value("text", "") == text && node.value("visible", false);
        };
    };
    // The demonstration progress is at level 6: the reward lifts it to 8.
    EXPECT_EQ(countNodes(trees[1]["notification"], visibleText("LV.8")), 1);
    const json& last = trees[2]["notification"];
    EXPECT_TRUE(!last.contains("children") || last["children"].empty()) << last.dump();
}

TEST_F(ShowPagesTest, TheClockRunsOutThenGoesBackUpHidden) {
    const std::vector<json> trees = treesAt("match-timer", {3.0f, 10.9f});
    ASSERT_EQ(trees.size(), 2u);
    const auto clock = [](const json& tree) {
        json found;
        countNodes(tree["scene"], [&found](const json& node) {
            if (node.value("class", "") == "CxUiMahoTimer") found = node;
            return false;
        });
        return found;
    };
    const json running = clock(trees[0]);
    ASSERT_TRUE(running.is_object());
    EXPECT_TRUE(running["visible"].get<bool>());
    EXPECT_EQ(countNodes(running, field("text", "00 06")), 1) << running.dump();
    const json done = clock(trees[1]);
    ASSERT_TRUE(done.is_object());
    EXPECT_FALSE(done["visible"].get<bool>());
    EXPECT_EQ(countNodes(done, field("text", "00:00")), 1);
}

}  // namespace
