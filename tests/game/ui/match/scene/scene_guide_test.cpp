// The match scene's tutorial guide: chapter 0 with its book in a new player's first game, chapter
// 1 without a book once a round has been played, none after that; the OK button's way through
// the pages.
#include <string>

#include "game/ui/meta/ui_doc_view_popup.h"
#include "tests/game/ui/match/scene/scene_fixture.h"

namespace scene_test {
namespace {

// A new player's first game: at the first human turn the guide of chapter 0 is made (z 12) and
// the book opens over it (z 13); closing the book shows page 0 with its backdrop; OK goes to
// page 1, and OK there hides the guide until the stock is down to page 2's limit.
TEST_F(SceneTest, ANewPlayersFirstGameShowsTheBookThenChapterZero) {
    ASSERT_NE(startScene(kFarm), nullptr);
    CxUiMahoScene* s = scene();
    ASSERT_TRUE(tickUntil([s] { return s->getBoard() && s->getBoard()->isHumanTurnOpen(); }, 60));
    CxUiMahoGuide* guide = s->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getChapter(), 0);
    EXPECT_EQ(guide->getLocalZOrder(), CxUiMahoScene::kZGuide);
    auto* book = dynamic_cast<CxUiDocViewPopup*>(s->getCurrentPopup());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getName(), "guide_book");
    EXPECT_EQ(book->getLocalZOrder(), CxUiMahoScene::kZGuideBook);
    EXPECT_EQ(book->bookFile, "doc/howto/doc_first.book");
    EXPECT_FALSE(book->backButton);
    EXPECT_TRUE(guide->isPreOpen()) << "the guide waits for the book";
    ASSERT_TRUE(tickUntil([this] { return bookOpen(); }, 2));
    press(pressable(book, CxUiTag::kButton));
    ASSERT_TRUE(tickUntil([this] { return guideWaits(); }, 2));
    EXPECT_EQ(guide->getCurrentPage(), 0);
    EXPECT_NE(guide->getChildByTag(CxUiMahoGuide::kTagBack), nullptr);
    EXPECT_EQ(s->getCurrentPopup(), nullptr);
    press(guide->getOkButton());
    EXPECT_EQ(guide->getCurrentPage(), 1);
    ASSERT_TRUE(tickUntil([this] { return guideWaits(); }, 2));
    press(guide->getOkButton());
    EXPECT_EQ(guide->getCurrentPage(), 2);
    EXPECT_FALSE(guide->isShown()) << "page 2 waits for 139 koma in the stock";
    EXPECT_EQ(s->getGuide(), guide);
    // Played on: the chapter's later parts come as the stock shrinks and the guide goes once
    // finished.
    ASSERT_TRUE(playToResult());
    EXPECT_EQ(s->getGuide(), nullptr);
}

// After one round the next game's guide is chapter 1 (from page 9), without a book; after two
// rounds no guide comes.
TEST_F(SceneTest, LaterGamesShowChapterOneThenNone) {
    struct Case {
        uint32_t roundsPlayed;
        int chapter;  // -1: no guide
    } const cases[] = {{1, 1}, {2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundsPlayed);
        progress()->resetAllData();
        progress()->getRoomRecord(kFarm)->round_play = c.roundsPlayed;
        ASSERT_NE(startScene(kFarm), nullptr);
        CxUiMahoScene* s = scene();
        ASSERT_TRUE(tickUntil([s] { return s->getBoard() && s->getBoard()->isHumanTurnOpen(); }, 60));
        EXPECT_EQ(s->getCurrentPopup(), nullptr) << "no book";
        if (c.chapter < 0) {
            EXPECT_EQ(s->getGuide(), nullptr);
            EXPECT_TRUE(childrenOf<CxUiMahoGuide>(s).empty());
            continue;
        }
        CxUiMahoGuide* guide = s->getGuide();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getChapter(), c.chapter);
        EXPECT_EQ(guide->getCurrentPage(), 9);
        EXPECT_FALSE(guide->isShown()) << "page 9 waits for 136 koma in the stock";
        ASSERT_TRUE(tickUntil(
            [this] {
                if (scene()->getBoard()->isHumanTurnOpen() && !guideWaits()) dropTaken();
                return guideWaits();
            },
            120));
        EXPECT_EQ(guide->getCurrentPage(), 9);
        EXPECT_LE(game()->getRound()->getStock().size(), 136u);
    }
}

}  // namespace
}  // namespace scene_test
