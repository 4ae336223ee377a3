// The trash popup over a round in play and over a finished one: its buttons, the seats' blocks,
// the crowns of the rounds won and the discards in lines of ten.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "game/ui/match/popup/ui_maho_trash_popup.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "tests/game/ui/match/popup/popup_fixture.h"

namespace popup_test {
namespace {

constexpr uint32_t kRoom = 1;

class TrashPopupTest : public PopupTest {
  protected:
    // A game whose first round was played, and whose second round has run `turns` turns with
    // seat 0 discarding every koma it takes.
    void playInto(int turns) {
        game_ = startGame(kRoom, 3);
        ASSERT_TRUE(game_);
        playRound(*game_, 21);
        CxMahoGameRound& round = *game_->startRound();
        for (uint32_t seat = 1; seat < 4; ++seat)
            round.dealKoma(seat, game_->getPlayer(seat)->selectHand(round.getStock(), 0));
        round.dealKoma(0);
        for (int turn = 0; turn < turns && !round.getStock().empty(); ++turn) {
            if (turn > 0) round.turnPlayer();
            round.takeKoma();
            // The computers exchange with cell 4 now and then, so they discard too.
            if (round.getTurn() != 0 && turn % 3 == 0)
                round.putKoma(4);
            else
                round.dropKoma();
        }
    }
    CxUiMahoTrashPopup* show() {
        CxUiMahoTrashPopup* popup = CxUiMahoTrashPopup::create();
        popup->build(game_.get());
        scene()->addChild(popup, 10);
        popup->runShow();
        step(30);
        return popup;
    }

    eng::RefPtr<CxMahoGame> game_;
};

TEST_F(TrashPopupTest, DuringPlayItOffersTheRulesCloseAndPauseAndListsEveryDiscardInLinesOfTen) {
    // Seat 0 plays every fourth turn: 92 turns give it 23 discards.
    playInto(92);
    const CxMahoGameRound* round = game_->getRound();
    ASSERT_EQ(round->getPlayer(0).dropped.size(), 23u);
    ASSERT_FALSE(round->getStock().empty());
    CxUiMahoTrashPopup* popup = show();
    eng::Menu* menu = popup->getMenu();
    std::vector<int> tags;
    for (eng::Node* child : menu->getChildren()) tags.push_back(child->getTag());
    EXPECT_EQ(tags, (std::vector<int>{12017, 12009, 12018}));
    EXPECT_EQ(popup->getTitleLabel()->getString(), ccx::CCxGetStr("popup_trash"));
    const std::vector<eng::Node*> roundLabel = named(popup, CxUiMahoTrashPopup::kNameRound);
    ASSERT_EQ(roundLabel.size(), 1u);
    EXPECT_EQ(dynamic_cast<ccx::CCxLabelFrame*>(roundLabel.front())->getLabel()->getString(),
              ccx::CCxGetStr("txt_round") + " 2 / 2");

    // Every discarded koma of every seat, faces shown, in lines of ten 52 apart.
    const std::vector<eng::Node*> dropped = named(popup, CxUiMahoTrashPopup::kNameDropped);
    size_t expected = 0;
    for (uint32_t seat = 0; seat < 4; ++seat) expected += round->getPlayer(seat).dropped.size();
    EXPECT_EQ(dropped.size(), expected);
    // Seat 0's block comes first: 23 koma on three lines of 10, 10 and 3.
    std::map<float, int> lines;
    for (size_t i = 0; i < 23; ++i) {
        auto* item = dynamic_cast<CxUiMahoKomaMenuItem*>(dropped[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->getKoma()->isFaceShown());
        EXPECT_FLOAT_EQ(item->getScale(), 0.4f);
        EXPECT_EQ(item->getKoma()->getTribe(), round->getPlayer(0).dropped[i].tribe);
        ++lines[item->getPositionY()];
        EXPECT_FLOAT_EQ(item->getPositionX(), (580 - 520) / 2.0f + 26 + 52 * static_cast<float>(i % 10)) << i;
    }
    ASSERT_EQ(lines.size(), 3u);
    std::vector<int> counts;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) counts.push_back(it->second);
    EXPECT_EQ(counts, (std::vector<int>{10, 10, 3}));
    EXPECT_FLOAT_EQ(lines.rbegin()->first - std::next(lines.rbegin())->first, 52);

    // The crowns: one per round each seat has won in this game.
    const std::vector<eng::Node*> crowns = named(popup, CxUiMahoTrashPopup::kNameCrown);
    EXPECT_EQ(crowns.size(), 1u);  // one round was played
    // The scores read the game's.
    const std::vector<eng::Node*> scores = named(popup, CxUiMahoTrashPopup::kNameScore);
    ASSERT_EQ(scores.size(), 4u);
    for (uint32_t seat = 0; seat < 4; ++seat)
        EXPECT_EQ(dynamic_cast<ccx::CCxLabelFrame*>(scores[seat])->getLabel()->getString(),
                  std::to_string(game_->getScore(seat)) + " opes");
    keepShot(drawFrame(), "trash_playing");
}

TEST_F(TrashPopupTest, WithAnEmptyStockOnlyCloseRemainsAndEscapeOrDPressesIt) {
    playInto(1000);
    ASSERT_TRUE(game_->getRound()->getStock().empty());
    for (eng::KeyCode code : {eng::KeyCode::kBack, eng::KeyCode::kD}) {
        CxUiMahoTrashPopup* popup = show();
        eng::Menu* menu = popup->getMenu();
        ASSERT_EQ(menu->getChildrenCount(), 1u);
        EXPECT_NE(menu->getChildByTag(12009), nullptr);
        int closed = 0;
        popup->setButtonCallback(12009, [&closed](eng::Ref*) { ++closed; });
        key(code);
        step(1);
        EXPECT_EQ(closed, 1);
        popup->removeFromParent();
    }
}

}  // namespace
}  // namespace popup_test
