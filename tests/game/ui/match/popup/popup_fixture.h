// The stage of the popup tests: the table's stage (sheet, strings, a new player, silent audio),
// the notification layer, and games played through the rules with the player's own progress.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/director.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/node_helpers.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_pop_label.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace popup_test {

using ccx::testing::kFrame;
using ccx::testing::step;

/// Opens the room in the player's progress and gives the coins, tickets and btally of its fee.
inline void openAndFund(uint32_t roomId) {
    CxGameEntity* progress = CxGameEntity::ref();
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    CxGameEntityBase::RoomRecord* record = progress->getRoomRecord(roomId);
    if (!room || !record) return;
    record->lock_state = 1;
    for (const GameItemBill& bill : room->getItemPay()) {
        if (progress->getItemOwn(bill.kind) < bill.amount)
            progress->getWallet()->setItemOwn(bill.kind, bill.amount);
    }
    progress->getWallet()->repair();
}

/// A game started in the room on the player's progress (room opened and funded), its random
/// sources seeded.
inline eng::RefPtr<CxMahoGame> startGame(uint32_t roomId, long seed) {
    CxMahoRandom::seed(seed);
    openAndFund(roomId);
    eng::RefPtr<CxMahoGame> game = CxMahoGame::create();
    if (!game->startGame(4, roomId)) return nullptr;
    return game;
}

/// Plays the game's next round through the rules as the board does (the computer seats choose and
/// declare, seat 0 as a fighter of the room when `seat0Fights`, else it discards every koma), then
/// scores it. The computer's decisions come from `decisionSeed`.
inline void playRound(CxMahoGame& game, uint32_t decisionSeed, bool seat0Fights = true) {
    CxMahoSeedSource::ScopedSequence decisions(decisionSeed);
    CxMahoGameRound& round = *game.startRound();
    for (uint32_t seat = 1; seat < 4; ++seat)
        round.dealKoma(seat, game.getPlayer(seat)->selectHand(round.getStock(), 0));
    round.dealKoma(0);
    eng::RefPtr<CxMahoPlayerAi> fighter = CxMahoPlayerAi::create();
    fighter->setup(0, CxMahoRoom::getWithId(game.getRoomId())->fighters[0]);
    for (bool first = true; !round.getStock().empty(); first = false) {
        if (!first) round.turnPlayer();
        round.takeKoma();
        const uint32_t seat = round.getTurn();
        CxMahoPlayer* player = seat == 0 ? (seat0Fights ? fighter.get() : nullptr) : game.getPlayer(seat);
        if (!player) {
            round.dropKoma();
            continue;
        }
        const CxMahoBox before = round.getPlayer(seat).box;
        CxMahoPos pos;
        if (player->thinkSwap(before, round.getTaken(), &pos))
            round.putKoma(pos);
        else
            round.dropKoma();
        const int decision = player->thinkDeclare(before, game);
        if (decision == CxMahoPlayer::kDeclareClausa) game.setClausa(seat);
        if (decision == CxMahoPlayer::kDeclareEuphoria) game.setEuphoria(seat);
    }
    game.endRound();
}

/// The first decision seed from `from` whose first round in the room (with the 48-bit seed) the
/// predicate accepts; -1 when none of `tries` does.
template <typename Predicate>
long findRound(uint32_t roomId, long seed, uint32_t from, int tries, Predicate accept) {
    for (int i = 0; i < tries; ++i) {
        CxGameEntity::ref()->resetAllData();
        eng::RefPtr<CxMahoGame> game = startGame(roomId, seed);
        if (!game) return -1;
        playRound(*game, from + static_cast<uint32_t>(i));
        if (accept(game->getRound()->getResult(), *game)) {
            CxGameEntity::ref()->resetAllData();
            return from + i;
        }
    }
    CxGameEntity::ref()->resetAllData();
    return -1;
}

class PopupTest : public table_test::TableTest {
  protected:
    void SetUp() override {
        table_test::TableTest::SetUp();
        if (IsSkipped()) return;
        layer_ = CxUiNotificationLayer::create();
        eng::Director::getInstance()->setNotificationNode(layer_);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        eng::Director::getInstance()->setNotificationNode(nullptr);
        table_test::TableTest::TearDown();
    }

    /// Counts time from now, as the popup's moments do from its building.
    void startClock() { frames_ = 0; }
    /// Steps frames until `seconds` after `startClock` (to the nearest frame).
    void runTo(float seconds) {
        const int target = static_cast<int>(std::lround(seconds / kFrame));
        if (target > frames_) step(target - frames_);
        if (target > frames_) frames_ = target;
    }

    /// Every descendant of a node with the name, in tree order.
    static std::vector<eng::Node*> named(eng::Node* node, const std::string& name) {
        std::vector<eng::Node*> found;
        collect(node, name, found);
        return found;
    }
    /// The texts of the pop labels under a node that are shown now.
    static std::vector<std::string> shownMessages(eng::Node* node) {
        std::vector<std::string> texts;
        for (eng::Node* child : node->getChildren()) {
            auto* pop = dynamic_cast<CxUiPopLabel*>(child);
            if (pop && pop->isVisible() && pop->getLabel()) texts.push_back(pop->getLabel()->getString());
        }
        return texts;
    }
    /// The texts of every pop label under a node.
    static std::vector<std::string> allMessages(eng::Node* node) {
        std::vector<std::string> texts;
        for (eng::Node* child : node->getChildren()) {
            auto* pop = dynamic_cast<CxUiPopLabel*>(child);
            if (pop && pop->getLabel()) texts.push_back(pop->getLabel()->getString());
        }
        return texts;
    }
    static std::string textOf(const eng::Node* node) {
        auto* label = dynamic_cast<const eng::Label*>(node);
        return label ? label->getString() : "";
    }
    /// Whether a menu's item with the tag fires now.
    static bool pressable(eng::Menu* menu, int tag) {
        auto* item = menu ? dynamic_cast<eng::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
        return item && item->isEnabled() && menu->isEnabled();
    }

    CxUiNotificationLayer* layer_ = nullptr;

  private:
    static void collect(eng::Node* node, const std::string& name, std::vector<eng::Node*>& found) {
        for (eng::Node* child : node->getChildren()) {
            if (child->getName() == name) found.push_back(child);
            collect(child, name, found);
        }
    }
    int frames_ = 0;
};

}  // namespace popup_test
