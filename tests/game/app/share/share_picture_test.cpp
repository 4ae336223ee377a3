// The share picture is the screen as it is at the moment of the share: the band of the round or
// of the award, 480 units wide, saved as the one picture in the cache folder, its path handed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/app/share/sns_kind.h"
#include "game/app/share/helper_sns.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/game/app/share/share_fixture.h"

namespace share_test {
namespace {

namespace fs = std::filesystem;
using eng::Color4B;
using eng::testing::colorNear;

struct Probe {
    int x, y;  // picture pixels, rows from the top
    Color4B color;
};

void expectProbes(const eng::Image* picture, const std::vector<Probe>& probes) {
    ASSERT_NE(picture, nullptr);
    for (const Probe& p : probes) {
        EXPECT_TRUE(colorNear(picture->getPixel(p.x, p.y), p.color, 3)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(SharePictureTest, TheBandsAreTheOnesAroundTheActiveCentre) {
    const eng::Rect round = CxHelperSns::getRoundBand();
    const eng::Rect award = CxHelperSns::getAwardBand();
    EXPECT_TRUE(round.equals(eng::Rect(0, 210, 640, 960)));
    EXPECT_TRUE(award.equals(eng::Rect(0, 360, 640, 780)));
}

TEST_F(SharePictureTest, ARoundShareSavesTheScreenAsItIsNowAndHandsOnItsPath) {
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    // The screen changes for the picture and back right after; no frame is drawn in between.
    green->setColor(eng::Color3B(kBlue.r, kBlue.g, kBlue.b));
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *game);
    green->setColor(eng::Color3B(kGreen.r, kGreen.g, kGreen.b));

    const std::string path = cache.path() + "/tarnwick_solvenir_ss.png";
    EXPECT_EQ(result.imagePath, path);
    EXPECT_EQ(bridge.calls, std::vector<std::string>{
                                "sns sns_share '" +
                                wrapped("SCORE 453\nI.Lineage260,I.Clan50,Koma143\nFarmWin") + "' " + path});
    eng::RefPtr<eng::Image> saved = load(path);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->hasAlpha());
    EXPECT_EQ(saved->getWidth(), 480);
    EXPECT_EQ(saved->getHeight(), 720);
    // From the top (y 1170) down at 0.75 rows a unit: cyan to row 22, red to 360, what was green
    // (blue at that moment) to 607, magenta to the bottom (y 210). No white above, no grey below.
    expectProbes(saved.get(), {{240, 0, kCyan},
                               {240, 15, kCyan},
                               {240, 40, kRed},
                               {240, 350, kRed},
                               {240, 370, kBlue},
                               {240, 600, kBlue},
                               {240, 615, kMagenta},
                               {240, 719, kMagenta},
                               {0, 300, kRed},
                               {479, 300, kRed}});
    EXPECT_EQ(std::vector<std::string>{"tarnwick_solvenir_ss.png"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(cache.path()))
            names.push_back(entry.path().filename());
        return names;
    }()) << "the one picture and no temporary file";
}

TEST_F(SharePictureTest, AnAwardShareShowsItsOwnBandAndReplacesThePicture) {
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    ASSERT_FALSE(CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *game).imagePath.empty());
    game->endGame();
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnAward(ccx::CCxSnsTwitter, *game);
    ASSERT_EQ(result.imagePath, cache.path() + "/tarnwick_solvenir_ss.png");
    eng::RefPtr<eng::Image> saved = load(result.imagePath);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getWidth(), 480);
    EXPECT_EQ(saved->getHeight(), 585);
    // From y 1140 (the cyan stripe's foot) to 360 (the green stripe's foot).
    expectProbes(saved.get(), {{240, 0, kRed}, {240, 330, kRed}, {240, 345, kGreen}, {240, 584, kGreen}});
}

TEST_F(SharePictureTest, ThePicturesOfTheCurrentScreenForOtherScreens) {
    eng::RefPtr<eng::Image> round = CxHelperSns::getRoundPicture();
    eng::RefPtr<eng::Image> award = CxHelperSns::getAwardPicture();
    ASSERT_TRUE(round);
    ASSERT_TRUE(award);
    EXPECT_EQ(round->getWidth(), 480);
    EXPECT_EQ(round->getHeight(), 720);
    EXPECT_EQ(award->getHeight(), 585);
    expectProbes(round.get(), {{240, 5, kCyan}, {240, 500, kGreen}});
    expectProbes(award.get(), {{240, 5, kRed}, {240, 500, kGreen}});
    EXPECT_TRUE(bridge.calls.empty()) << "making a picture shares nothing";
}

TEST_F(SharePictureTest, KindsWithoutAPictureAndAMissingCacheFolderShareTheMessageAlone) {
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    for (const char* kind : {ccx::CCxSnsLine, ccx::CCxSnsFacebook, ccx::CCxSnsInstagram}) {
        EXPECT_EQ(CxHelperSns::sendMsgOnRoundResult(kind, *game).imagePath, "") << kind;
    }
    EXPECT_FALSE(fs::exists(cache.path() + "/tarnwick_solvenir_ss.png")) << "no capture was made";
    bridge.cacheDir = "";
    bridge.calls.clear();
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnAward(ccx::CCxSnsShare, *game);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.imagePath, "");
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].back(), ' ') << "an empty path: " << bridge.calls[0];
}

}  // namespace
}  // namespace share_test
