// The stage of the board tests: the table tests' headless stage, a game started through the rules
// on a new player's progress from fixed seeds, the board in the running scene with the scene's
// per-frame clock call, and helpers to run time frame by frame and to play the human player's turns.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_item.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace board_test {

using ccx::testing::kFrame;

/// What the board told, in order, with the time (seconds since the board entered) of each.
struct Notice {
    enum Kind { kTaken, kStartedRound, kEndRound, kStartTurn, kEndTurn, kDeclare } kind;
    int value = 0;      ///< the put flag of a turn's end, the seat of a declaration
    uint32_t turn = 0;  ///< whose turn it was
    double at = 0;
};

/// One frame of time without drawing it (the scheduler, then the actions), as the director
/// runs them; long runs use it, since drawing is not what they test.
inline void tick() {
    eng::Director* director = eng::Director::getInstance();
    director->getScheduler()->update(kFrame);
    director->getActionManager()->update(kFrame);
    eng::AutoreleasePool::current().drain();
}
/// Ticks until `done` holds (checked before every frame), at most `seconds`; true when it held.
inline bool tickUntil(const std::function<bool()>& done, double seconds) {
    for (int frames = static_cast<int>(seconds / kFrame); frames > 0; --frames) {
        if (done()) return true;
        tick();
    }
    return done();
}
inline void tickSeconds(double seconds) {
    for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames) tick();
}

/// A pause measured between two notices: at least `expected`, at most two frames more (a step
/// that starts inside an action's callback is first stepped the frame after).
inline ::testing::AssertionResult isPause(double gap, double expected) {
    if (gap >= expected - 0.5 * kFrame && gap <= expected + 2.5 * kFrame)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a pause of " << gap << " s, expected " << expected << " s";
}

class BoardTest : public table_test::TableTest {
  protected:
    static constexpr long kRulesSeed = 31;
    static constexpr uint32_t kDecisionSeed = 5;

    void SetUp() override {
        table_test::TableTest::SetUp();
        if (IsSkipped()) return;
        CxMahoRandom::seed(kRulesSeed);
        decisions_ = std::make_unique<CxMahoSeedSource::ScopedSequence>(kDecisionSeed);
    }
    /// Seeds the rules' 48-bit draws and the computer players' decisions again (before the game).
    void reseed(long rules, uint32_t decisions) {
        CxMahoRandom::seed(rules);
        decisions_.reset();
        decisions_ = std::make_unique<CxMahoSeedSource::ScopedSequence>(decisions);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        if (layer_) layer_->removeFromParent();
        layer_ = nullptr;
        game_ = nullptr;
        decisions_.reset();
        table_test::TableTest::TearDown();
    }

    /// A game of four in a room, started through the rules on the player's progress (the room
    /// opened and its fee funded first), told to `recorder` when one is given.
    CxMahoGame* startGame(uint32_t roomId, CxGameRecordWriter* recorder = nullptr) {
        CxGameEntity* progress = CxGameEntity::ref();
        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
        if (!room) return nullptr;
        progress->getRoomRecord(roomId)->lock_state = 1;
        progress->getWallet()->setItemOwn(kGameItemCoin, room->feeCoin + 100);
        progress->getWallet()->setItemOwn(kGameItemTicket, room->feeTicket + 1);
        progress->getWallet()->setItemOwn(kGameItemBtally, room->feeBtally + 1);
        game_ = CxMahoGame::create();
        if (recorder) recorder->onGameStarting(*progress, roomId);
        if (!game_->startGame(4, roomId)) game_ = nullptr;
        return game_.get();
    }

    /// The board of the game's next round in the running scene (it starts by itself), with the
    /// scene's clock call every frame and every notification logged.
    CxUiMahoLayer* addBoard(CxGameRecordWriter* recorder = nullptr) {
        layer_ = CxUiMahoLayer::create(game_.get());
        if (!layer_) return nullptr;
        CxUiMahoLayer* layer = layer_.get();
        auto log = [this, layer](Notice::Kind kind, int value) {
            const CxMahoGameRound* round = layer->getRound();
            notices_.push_back({kind, value, round ? round->getTurn() : 0u, now_});
        };
        layer->setTakenKomaCallback([log] { log(Notice::kTaken, 0); });
        layer->setStartedRoundCallback([log] { log(Notice::kStartedRound, 0); });
        layer->setEndRoundCallback([log] { log(Notice::kEndRound, 0); });
        layer->setStartTurnCallback([log] { log(Notice::kStartTurn, 0); });
        layer->setEndTurnCallback([log](int put) { log(Notice::kEndTurn, put); });
        layer->setDeclareCallback([log](int seat) { log(Notice::kDeclare, seat); });
        layer->setRecorder(recorder);
        scene()->addChild(layer, 3);
        // As the match scene does every frame.
        scene()->schedule(
            [this, layer](float dt) {
                now_ += dt;
                if (layer->updateTime(dt)) ++timeOuts_;
            },
            "board_test_clock");
        return layer;
    }

    /// Plays the human player's open turn with a real tap: on cell `cell`, or on the taken koma
    /// for -1.
    void tapHuman(int cell) {
        const eng::Vec2 at = cell < 0 ? layer_->getTakenKomaWorldPosition()
                                      : layer_->getCellWorldPosition(CxMahoPos::fromIndex(cell));
        tap(at.x, at.y);
    }

    /// Ticks the round to its end, letting `human` play every open human turn (its argument counts
    /// the human turns from 0; it must end the turn). False when the round did not end within
    /// `seconds` or a human turn stayed open.
    bool playRound(const std::function<void(int)>& human, double seconds = 200) {
        CxUiMahoLayer* layer = layer_.get();
        for (int turn = 0;; ++turn) {
            if (!tickUntil([layer] { return layer->isHumanTurnOpen() || layer->isRoundEnded(); }, seconds))
                return false;
            if (layer->isRoundEnded()) return true;
            human(turn);
            if (layer->isHumanTurnOpen()) return false;
        }
    }

    /// Notices of a kind.
    std::vector<Notice> noticesOf(Notice::Kind kind) const {
        std::vector<Notice> out;
        for (const Notice& n : notices_)
            if (n.kind == kind) out.push_back(n);
        return out;
    }

    eng::RefPtr<CxMahoGame> game_;
    eng::RefPtr<CxUiMahoLayer> layer_;
    std::vector<Notice> notices_;
    double now_ = 0;
    int timeOuts_ = 0;

  private:
    std::unique_ptr<CxMahoSeedSource::ScopedSequence> decisions_;
};

}  // namespace board_test
