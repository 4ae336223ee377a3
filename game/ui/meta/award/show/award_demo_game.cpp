// The headless game of the award's gallery pages: deals, turns and declarations through the rules.
#include "game/ui/meta/award/show/award_demo_game.h"

#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"

namespace CxAwardDemoGame {
namespace {

constexpr uint32_t kSeats = 4;

// A seat's declaration through the game's rules, which may refuse it.
void declare(CxMahoGame& game, uint32_t seat, int decision) {
    if (decision == CxMahoPlayer::kDeclareClausa) game.setClausa(seat);
    if (decision == CxMahoPlayer::kDeclareEuphoria) game.setEuphoria(seat);
}

// One turn: the taken koma put into the box or dropped, then the declaration.
void turn(CxMahoGame& game, CxMahoGameRound& round, CxMahoPlayer& decider) {
    const uint32_t seat = round.getTurn();
    const CxMahoBox before = round.getPlayer(seat).box;
    CxMahoPos pos;
    if (decider.thinkSwap(before, round.getTaken(), &pos))
        round.putKoma(pos);
    else
        round.dropKoma();
    declare(game, seat, decider.thinkDeclare(before, game));
}

}  // namespace

eng::RefPtr<CxMahoGame> play(uint32_t roomId, long seed) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room || CxMahoGame::getRoomStartableState(kSeats, roomId) != CxMahoGame::kStartable) return nullptr;
    CxMahoRandom::State state = CxMahoRandom::State::fromSeed(seed);
    CxMahoRandom::ScopedState scopedDraws(state);
    CxMahoSeedSource::ScopedSequence scopedSeeds(static_cast<uint32_t>(seed));

    eng::RefPtr<CxMahoGame> game = CxMahoGame::create();
    if (!game->startGame(kSeats, roomId)) return nullptr;
    // The player's seat decides as the room's first fighter would.
    eng::RefPtr<CxMahoPlayerAi> stand = CxMahoPlayerAi::create();
    stand->setup(0, room->fighters[0]);

    while (game->getRoundNo() < game->getRounds()) {
        CxMahoGameRound& round = *game->startRound();
        // The computer seats choose their boxes first, in seat order; the player gets the top.
        for (uint32_t seat = 1; seat < kSeats; ++seat)
            round.dealKoma(seat, game->getPlayer(seat)->selectHand(round.getStock(), 0));
        round.dealKoma(0);
        for (bool first = true; !round.getStock().empty(); first = false) {
            if (!first) round.turnPlayer();
            round.takeKoma();
            const uint32_t seat = round.getTurn();
            CxMahoPlayer* decider = seat == 0 ? stand.get() : game->getPlayer(seat);
            turn(*game, round, *decider);
        }
        game->endRound();
    }
    game->endGame();
    return game;
}

}  // namespace CxAwardDemoGame
