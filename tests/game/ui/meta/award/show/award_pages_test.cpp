// The award's gallery pages in maho-game, run as a separate program through the control channel:
// every page opens on its game; a first place's sequence read from the tree at its moments, share
// and OK tapped (the desktop saves the picture and says where, then the title comes at once); a
// last place's level-up in the notification layer with OK held back until it has played; nothing
// left behind; the share picture page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

using program_test::Outcome;
using program_test::runProgram;

// The tags of the award: the popup, seat s's row, the pop labels, the particles, the buttons.
constexpr int kTagPopup = 10001;
constexpr int kTagRow = 12027;
constexpr int kTagPopLabel = 12006;
constexpr int kTagParticle = 12005;
constexpr int kTagShare = 12067;
constexpr int kTagOk = 12009;

int countNodes(const json& node, const std::function<bool(const json&)>& matches) {
    int n = matches(node) ? 1 : 0;
    if (node.contains("children")) {
        for (const json& child : node["children"]) n += countNodes(child, matches);
    }
    return n;
}

// The texts of every node of a part of a tree.
std::vector<std::string> texts(const json& node) {
    std::vector<std::string> found;
    if (node.contains("text")) found.push_back(node["text"]);
    if (node.contains("children")) {
        for (const json& child : node["children"]) {
            for (std::string& t : texts(child)) found.push_back(std::move(t));
        }
    }
    return found;
}

bool hasText(const json& node, const std::string& prefix) {
    for (const std::string& t : texts(node)) {
        if (t.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

constexpr const char* kScene = R"({"cmd":"scene"})";

class AwardPagesTest : public ShowPageTest {
  protected:
    /// How many of the award popup's own children carry the tag (the frames inside its window
    /// reuse the particles' and pop labels' numbers).
    static int popupChildren(const json& tree, int tag) {
        const json* popup = byTag(tree["scene"], kTagPopup);
        if (!popup) return 0;
        int n = 0;
        for (const json& child : (*popup)["children"]) n += child.value("tag", -1) == tag ? 1 : 0;
        return n;
    }
    /// Whether the scene's node with the tag is there and visible.
    static bool visible(const json& tree, int tag) {
        const json* node = byTag(tree["scene"], tag);
        return node && node->value("visible", false);
    }
    std::vector<json> run(const std::string& page, const std::vector<std::string>& commands) const {
        const Outcome outcome = control(commands, {"--show", page, "--seed", "1"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out;
        for (const json& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
        lines.resize(commands.size());
        return lines;
    }
    std::vector<std::string> picturesShared() const {
        std::vector<std::string> names;
        const std::filesystem::path folder = home.file("Pictures/maho");
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path());
        return names;
    }
};

TEST_F(AwardPagesTest, EveryAwardPageOpensOnItsGame) {
    const Outcome list = runProgram(game({"--show", "list"}));
    ASSERT_EQ(list.status, 0);
    std::vector<std::string> pages;
    for (const std::string& line : list.outLines()) {
        const std::string name = line.substr(0, line.find('\t'));
        if (name.rfind("award-", 0) == 0) pages.push_back(name);
    }
    // First, second and last with and without a level-up, the third, the share picture.
    EXPECT_EQ(pages.size(), 8u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::vector<json> lines = run(page, {wait(0.5), kScene, kTree});
        EXPECT_EQ(lines[1]["scene"], "CxUiAwardScene");
        const json* popup = byTag(lines[2]["scene"], kTagPopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ((*popup)["class"], "CxUiAwardPopup");
        for (int seat = 0; seat < 4; ++seat) EXPECT_NE(byTag(*popup, kTagRow + seat), nullptr);
    }
}

TEST_F(AwardPagesTest, AFirstPlaceIsAnnouncedCelebratedSharedAndLeftForTheTitle) {
    // award-first: the expert's room, seat 0 first with 30 coins and a ticket; OK at 20.6 s.
    const std::vector<json> lines = run("award-first", {wait(4.4), kTree,  wait(3.1),      kTree,
                                                        wait(2.0), kTree,  shot("place"),  tapTag(kTagShare),
                                                        wait(0.2), kTree,  wait(11.3),     tapTag(kTagShare),
                                                        wait(1.5), kTree,  shot("shared"), tapTag(kTagOk),
                                                        wait(0.1), kScene, wait(1.0),      kScene,
                                                        kTree});
    // 4.4 s: the last place's row alone; the first place's row comes last.
    const json& early = lines[1];
    const int rows = countNodes(early["scene"], [](const json& n) {
        const int tag = n.value("tag", -1);
        return tag >= kTagRow && tag < kTagRow + 4 && n.value("visible", false);
    });
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(visible(early, kTagRow)) << "seat 0, first, is shown last";
    // 7.5 s: every row, the player's place on a ribbon, the shower and fireworks.
    const json& place = lines[3];
    for (int seat = 0; seat < 4; ++seat) EXPECT_TRUE(visible(place, kTagRow + seat));
    EXPECT_TRUE(hasText(place["scene"], "1 of 4 at the table"));
    EXPECT_GE(popupChildren(place, kTagParticle), 2);
    // 9.5 s: the reward flies into the status panel; share does nothing yet.
    EXPECT_EQ(
        countNodes(lines[5]["notification"], [](const json& n) { return n["class"] == "CxUiStatusPanel"; }),
        1);
    EXPECT_FALSE(hasText(lines[9]["scene"], "Picture saved"));
    // 21 s: share saves the picture and says where; the status panel has gone.
    const json& shared = lines[13];
    EXPECT_TRUE(hasText(shared["scene"], "Picture saved to"));
    EXPECT_NE(byName(shared["scene"], "share_notice"), nullptr);
    EXPECT_EQ(picturesShared().size(), 1u) << "the early tap shared nothing";
    EXPECT_TRUE(std::filesystem::exists(home.file(".cache/maho/tarnwick_solvenir_ss.png")));
    EXPECT_EQ(shared["notification"].value("children", json::array()).size(), 0u);
    // OK: no advertisement on the desktop, the fade to the title starts at once.
    EXPECT_NE(lines[17]["scene"], "CxUiAwardScene");
    EXPECT_EQ(lines[19]["scene"], "CxUiTitleScene");
    EXPECT_EQ(lines[20]["notification"].value("children", json::array()).size(), 0u);

    // The player's row lights up in the house colour from 6.3 s; the others stay grey.
    eng::RefPtr<eng::Image> image = picture("place");
    ASSERT_TRUE(image);
    auto backing = [&](int seat) -> const json* {
        const json* tint = byTag(lines[5]["scene"], 12037 + seat);
        return tint && !(*tint)["children"].empty() ? &(*tint)["children"][0] : nullptr;
    };
    // The other row to compare with: the second, clear of the ribbon of the place.
    const json* own = backing(0);
    const json* other = nullptr;
    for (int seat = 1; seat < 4; ++seat) {
        const json* candidate = backing(seat);
        if (candidate && (!other || (*candidate)["box"][1] > (*other)["box"][1])) other = candidate;
    }
    ASSERT_TRUE(own && other);
    // Across the lower part of the left backing, under the opes and left of their caption.
    int pinker = 0;
    for (int i = 1; i <= 5; ++i) {
        auto sample = [&](const json* sprite) {
            const json& box = (*sprite)["box"];
            return at(image, box[0].get<float>() + box[2].get<float>() * 0.1f * static_cast<float>(i),
                      box[1].get<float>() + box[3].get<float>() * 0.27f);
        };
        const eng::Color4B mine = sample(own);
        const eng::Color4B theirs = sample(other);
        pinker += (mine.r - mine.g) > (theirs.r - theirs.g) + 30 ? 1 : 0;
    }
    EXPECT_GE(pinker, 4);
}

TEST_F(AwardPagesTest, ALastPlaceLevelsUpBeforeOkWorksAndLeavesNothingBehind) {
    // award-last-levelup: nothing won, 2100 experience that reach level 7; OK at 20.4 s.
    const std::vector<json> lines =
        run("award-last-levelup", {wait(14.5), kTree, wait(5.5), tapTag(kTagOk), wait(0.2), kScene, wait(6.0),
                                   kTree, tapTag(kTagOk), wait(0.1), kScene});
    const json& levelUp = lines[1];
    EXPECT_TRUE(hasText(levelUp["notification"], "LV.7"));
    EXPECT_EQ(popupChildren(levelUp, kTagParticle), 0) << "no shower, no fireworks";
    EXPECT_EQ(lines[5]["scene"], "CxUiAwardScene") << "OK held back at 20.2 s";
    // 26.2 s: the window alone, the notifications gone.
    const json& over = lines[7];
    const json* popup = byTag(over["scene"], kTagPopup);
    ASSERT_NE(popup, nullptr);
    std::vector<int> tags;
    for (const json& child : (*popup)["children"]) tags.push_back(child["tag"]);
    EXPECT_EQ(tags, (std::vector<int>{12002, 12003, -1}));
    EXPECT_EQ(popupChildren(over, kTagPopLabel), 0);
    EXPECT_EQ(over["notification"].value("children", json::array()).size(), 0u);
    EXPECT_NE(lines[10]["scene"], "CxUiAwardScene");
}

TEST_F(AwardPagesTest, TheSharePicturePageShowsTheBandOfTheFirstPlace) {
    const std::vector<json> lines =
        run("award-share-picture", {wait(20.9), shot("award"), wait(0.4), kScene, kTree, shot("picture")});
    EXPECT_EQ(lines[3]["scene"], "CxUiCommonScene");
    const json* sprite = byName(lines[4]["scene"], "share_picture");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ((*sprite)["box"], json::array({80.0, 269.5, 480.0, 585.0}));
    // The award's window at the same place of the band, without the decoration's shade: the
    // back beside the window is lighter in the picture than on the screen.
    eng::RefPtr<eng::Image> award = picture("award");
    eng::RefPtr<eng::Image> shown = picture("picture");
    ASSERT_TRUE(award && shown);
    const auto inPicture = [&](float x, float y) {
        return at(shown, 80 + x * 0.75f, 269.5f + (y - 232) * 0.75f);
    };
    const eng::Color4B screen = at(award, 30, 600);
    const eng::Color4B band = inPicture(30, 600);
    EXPECT_GT(band.r + band.g + band.b, screen.r + screen.g + screen.b + 45);
}

}  // namespace
}  // namespace show_test
