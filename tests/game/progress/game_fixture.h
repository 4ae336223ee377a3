// Games on a private progress, and deals searched for the round outcome a test needs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/match/maho_game_round.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/maho_game.h"
#include "progress_fixture.h"

namespace testing_progress {

/// Four boxes of distinct koma and what they score.
struct Deal {
    CxMahoBox boxes[4];
    CxMahoGameRound::Result result;
};

/// Deals shuffled stocks until the scored result satisfies `wanted` (scored with the given
/// master, who only changes the opes). Fails the test when no deal of the search does.
inline Deal findDeal(const std::function<bool(const CxMahoGameRound::Result&)>& wanted, uint32_t master = 0) {
    CxMahoRandom::State state = CxMahoRandom::State::fromSeed(20240611);
    CxMahoRandom::ScopedState scoped(state);
    for (int attempt = 0; attempt < 200'000; ++attempt) {
        eng::RefPtr<CxMahoGameRound> round = CxMahoGameRound::create();
        round->startRound(4, master, -1);
        for (uint32_t seat = 0; seat < 4; ++seat) round->dealKoma(seat);
        round->endRound();
        if (!wanted(round->getResult())) continue;
        Deal deal;
        for (uint32_t seat = 0; seat < 4; ++seat) deal.boxes[seat] = round->getPlayer(seat).box;
        deal.result = round->getResult();
        return deal;
    }
    ADD_FAILURE() << "no deal found";
    return Deal();
}

class GameTest : public ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        random = CxMahoRandom::State::fromSeed(77);
        scopedRandom.emplace(random);
    }
    void TearDown() override {
        scopedRandom.reset();
        ProgressTest::TearDown();
    }

    /// A game that books into this test's progress.
    eng::RefPtr<CxMahoGame> newGame() { return eng::RefPtr<CxMahoGame>(CxMahoGame::create(progress.get())); }
    void openRoom(uint32_t roomId) { progress->getRoomRecord(roomId)->lock_state = 1; }
    /// A game set up in an opened room with its fee funded.
    eng::RefPtr<CxMahoGame> startedGame(uint32_t roomId) {
        openRoom(roomId);
        const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId);
        setOwn(kGameItemCoin, own(kGameItemCoin) + room.feeCoin);
        setOwn(kGameItemTicket, own(kGameItemTicket) + room.feeTicket);
        setOwn(kGameItemBtally, own(kGameItemBtally) + room.feeBtally);
        eng::RefPtr<CxMahoGame> game = newGame();
        EXPECT_TRUE(game->startGame(4, roomId));
        return game;
    }
    /// Plays a round of the game on the boxes of a deal, with seat 0's declaration if any.
    void playDeal(CxMahoGame& game, const Deal& deal, int declare = CxMahoPlayer::kDeclareNone) {
        CxMahoGameRound* round = game.startRound();
        for (uint32_t seat = 0; seat < 4; ++seat) round->setBox(seat, deal.boxes[seat]);
        if (declare == CxMahoPlayer::kDeclareEuphoria) {
            EXPECT_TRUE(game.setEuphoria(0));
        } else if (declare == CxMahoPlayer::kDeclareClausa) {
            EXPECT_TRUE(game.setClausa(0));
        }
        game.endRound();
    }

    CxMahoRandom::State random{};
    std::optional<CxMahoRandom::ScopedState> scopedRandom;
};

}  // namespace testing_progress
