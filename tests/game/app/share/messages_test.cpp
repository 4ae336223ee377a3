// The messages of a round and of a game in both languages, from games played through the rules,
// and what reaches the bridge: kind, message and picture path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/share/sns_kind.h"
#include "game/app/share/helper_sns.h"
#include "tests/game/app/share/share_fixture.h"

namespace share_test {
namespace {

TEST_F(ShareTest, TheRoundMessageInBothLanguages) {
    struct Case {
        const char* what;
        bool japanese;
        CxMahoBox boxes[4];
        const char* text;
    };
    const Case cases[] = {
        {"won with two hands, highest first",
         false,
         {kRich, kOneHand, kNoHand1, kNoHand2},
         "SCORE 453\nI.Lineage260,I.Clan50,Koma143\nFarmWin"},
        {"lost with one hand",
         false,
         {kOneHand, kRich, kNoHand1, kNoHand2},
         "SCORE 201\nI.Guild40,Koma161\nFarm"},
        {"lost without a scoring hand",
         false,
         {kNoHand1, kRich, kOneHand, kNoHand2},
         "SCORE 143\nKoma143\nFarm"},
        {"won, in Japanese",
         true,
         {kRich, kOneHand, kNoHand1, kNoHand2},
         "SCORE 453\nI.Lineage260,I.Clan50,Koma143\n\xE8\xBE\xB2\xE5\xA0\xB4Win"},
        {"lost, in Japanese",
         true,
         {kNoHand2, kRich, kOneHand, kNoHand1},
         "SCORE 157\nKoma157\n\xE8\xBE\xB2\xE5\xA0\xB4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loadLanguage(c.japanese));
        eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]);
        EXPECT_EQ(CxHelperSns::getRoundResultText(*game), c.text);
        bridge.calls.clear();
        const CxHelperSns::Result result = CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsLine, *game);
        EXPECT_TRUE(result.sent);
        EXPECT_EQ(result.message,
                  "#maho\n" + std::string(c.text) +
                      "\nhttps://play.google.com/store/apps/details?id=com.quillfen.ostek.zentrova");
        // A kind without a picture: no capture, an empty path.
        EXPECT_EQ(bridge.calls, std::vector<std::string>{"sns sns_line '" + result.message + "' "});
        EXPECT_EQ(result.noticeKey, "") << "a phone's platform shows its own dialog";
    }
}

TEST_F(ShareTest, TheAwardMessageInBothLanguages) {
    struct Case {
        bool japanese;
        const char* text;
    };
    // Two rounds in the pub. Seat 0 wins the first with the rich box: +1013 (the three gaps, 858,
    // and half again of the 310 of the drawn master, seat 2); as master of the second it loses
    // that one without a hand: -465. Seat 1 (-252, then +1013) ends first.
    const Case cases[] = {
        {false, "Village Pub Rank 2. 5548opes."},
        {true, "\xE6\x9D\x91\xE3\x81\xAE\xE9\x85\x92\xE5\xA0\xB4 Rank 2. 5548opes."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadLanguage(c.japanese));
        // The same first master for both languages.
        CxMahoRandom::State state = CxMahoRandom::State::fromSeed(77);
        CxMahoRandom::ScopedState scoped(state);
        eng::RefPtr<CxMahoGame> game = startedGame(kPub);
        playBoxes(*game, kRich, kOneHand, kNoHand1, kNoHand2);
        playBoxes(*game, kNoHand1, kRich, kOneHand, kNoHand2);
        game->endGame();
        const CxMahoGame::Record::Seat& seat = game->getRecord().seats[0];
        EXPECT_EQ(game->getRanking()[0], 1u);
        EXPECT_EQ(CxHelperSns::getAwardText(*game), c.text)
            << "seat 0: place " << seat.place << ", " << seat.score << " opes";
        bridge.calls.clear();
        const CxHelperSns::Result result = CxHelperSns::sendMsgOnAward(ccx::CCxSnsFacebook, *game);
        EXPECT_EQ(bridge.calls, std::vector<std::string>{"sns sns_facebook '" + wrapped(c.text) + "' "});
        EXPECT_EQ(result.message, wrapped(c.text));
    }
}

TEST_F(ShareTest, WhatReachesTheBridge) {
    // An empty text sends an empty message (no tag, no store address), with the picture's path.
    CxHelperSns::Result result = CxHelperSns::sendMsg(ccx::CCxSnsShare, "", "/cache/pic.png", nullptr);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(bridge.calls.back(), "sns sns_share '' /cache/pic.png");

    // With no running scene nothing can be captured: the message still goes, with an empty path.
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    result = CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *game);
    EXPECT_EQ(result.imagePath, "");
    EXPECT_EQ(bridge.calls.back(),
              "sns sns_share '" + wrapped("SCORE 453\nI.Lineage260,I.Clan50,Koma143\nFarmWin") + "' ");

    // No round yet: nothing to share.
    eng::RefPtr<CxMahoGame> fresh = startedGame(kFarm);
    const size_t before = bridge.calls.size();
    EXPECT_FALSE(CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *fresh).sent);
    EXPECT_EQ(bridge.calls.size(), before);

    // No bridge: nothing is sent and nothing is reported.
    ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
    result = CxHelperSns::sendMsgOnAward(ccx::CCxSnsShare, *game);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(bridge.calls.size(), before);
}

TEST_F(ShareTest, APlatformsNoticeLandsInTheShareThatCausedIt) {
    struct NoticingBridge : platform_test::RecordingBridge {
        void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& path,
                        const eng::Image* image) override {
            RecordingBridge::sendSnsMsg(kind, message, path, image);
            CxHelperSns::reportShare("msg_share_saved", "~/Pictures/maho/maho-20250101-120000.png");
        }
    } noticing;
    ccx::CCxPlatformAccess::ref()->setBridge(&noticing);
    CxHelperSns::Result result = CxHelperSns::sendMsg(ccx::CCxSnsShare, "text", "", nullptr);
    EXPECT_EQ(result.noticeKey, "msg_share_saved");
    EXPECT_EQ(result.getNoticeText(),
              "Picture saved to\n~/Pictures/maho/maho-20250101-120000.png\nThe message is on the clipboard.");
    ASSERT_TRUE(loadLanguage(true));
    EXPECT_EQ(result.getNoticeText(),
              "\xE7\x94\xBB\xE5\x83\x8F\xE3\x82\x92\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\x97\xE3\x81\xBE\xE3\x81"
              "\x97\xE3\x81"
              "\x9F\n~/Pictures/maho/maho-20250101-120000.png\n"
              "\xE3\x83\xA1\xE3\x83\x83\xE3\x82\xBB\xE3\x83\xBC\xE3\x82\xB8\xE3\x81\xAF\xE3\x82\xAF\xE3\x83"
              "\xAA\xE3\x83"
              "\x83\xE3\x83\x97\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\x89\xE3\x81\xAB\xE3\x82\xB3\xE3\x83\x94\xE3"
              "\x83\xBC\xE3"
              "\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F");
    // A path that holds the placeholder itself is put in once, not again and again.
    result.noticePath = "/odd/{path}";
    result.noticeKey = "msg_share_saved_only";
    ASSERT_TRUE(loadLanguage(false));
    EXPECT_EQ(result.getNoticeText(), "Picture saved to\n/odd/{path}");
    // A bridge that reports nothing leaves no notice, nor one left over from before.
    ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
    EXPECT_EQ(CxHelperSns::sendMsg(ccx::CCxSnsShare, "text", "", nullptr).noticeKey, "");
    ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
}

}  // namespace
}  // namespace share_test
