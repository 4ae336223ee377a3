// The headless round: deals, computer turns with feints and declarations, and the scoring.
#include "tools/maho/round_play.h"

#include <random>

#include "engine/core/ref.h"
#include "game/match/maho_game_info.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"

namespace maho_cli {
namespace {

constexpr uint32_t kSeats = 4;
constexpr int32_t kStartingOpes = 5000;
constexpr size_t kDeclareStockMin = 40;

// Separate, unrelated streams from one seed for the three random sources of a round.
uint64_t mix(long seed, uint64_t stream) {
    uint64_t z = static_cast<uint64_t>(seed) + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The one round of a game as its players see it, with the game's declaration rules: a seat may
// declare once per round, while the stock holds at least 40 koma, and only with enough opes.
class HeadlessGame : public CxMahoGameInfo {
public:
    HeadlessGame(const CxMahoRoom::Room& room, const CxMahoGameRound* round) : room_(room), round_(round) {}

    uint32_t getRounds() const override { return static_cast<uint32_t>(room_.rounds); }
    uint32_t getRoundNo() const override { return 1; }
    const CxMahoGameRound* getRound() const override { return round_; }
    int32_t getScore(uint32_t) const override { return kStartingOpes; }
    int32_t getTopOpes() const override { return kStartingOpes; }

    bool isEuphoriable(uint32_t seat) const { return isDeclarable(seat, 300); }
    bool isClausable(uint32_t seat) const { return isDeclarable(seat, 100); }

private:
    bool isDeclarable(uint32_t seat, int32_t opesNeeded) const {
        const CxMahoGameRound::Player& player = round_->getPlayer(seat);
        return !player.isEuphoria && !player.isClausa && round_->getStock().size() >= kDeclareStockMin &&
               getScore(seat) >= opesNeeded;
    }

    const CxMahoRoom::Room& room_;
    const CxMahoGameRound* round_;
};

}  // namespace

bool playRound(uint32_t roomId, long seed, PlayedRound& out) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return false;
    out = PlayedRound();
    out.roomId = roomId;
    out.seed = seed;

    CxMahoRandom::State layoutState = CxMahoRandom::State::fromSeed(static_cast<long>(mix(seed, 1)));
    CxMahoRandom::ScopedState layoutRandom(layoutState);
    CxMahoSeedSource::ScopedSequence decisionSeeds(static_cast<uint32_t>(mix(seed, 2)));
    std::mt19937 engineRandom(static_cast<uint32_t>(mix(seed, 3)));  // the screen's uniform draws
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);

    eng::RefPtr<CxMahoPlayerAi> players[kSeats];
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        players[seat] = CxMahoPlayerAi::create();
        players[seat]->setup(static_cast<int32_t>(seat), room->fighters[seat == 0 ? 0 : seat - 1]);
    }

    // As the game does: the master is drawn first, then the round shuffles its stock.
    out.master = static_cast<uint32_t>(static_cast<unsigned long>(CxMahoRandom::next()) % kSeats);
    eng::RefPtr<CxMahoGameRound> round = CxMahoGameRound::create();
    round->startRound(kSeats, out.master, room->turnTime);
    HeadlessGame game(*room, round.get());

    // The computer seats choose first, in seat order, each from what the previous deals left.
    for (uint32_t seat = 1; seat < kSeats; ++seat) {
        PlayedDeal deal;
        deal.seat = seat;
        deal.proposed = true;
        deal.proposal = players[seat]->selectHand(round->getStock(), 0);
        deal.target = players[seat]->getPlannedScore();
        deal.ids = players[seat]->getPlannedHand().ids;
        round->dealKoma(seat, deal.proposal);
        deal.box = round->getPlayer(seat).box;
        out.deals.push_back(deal);
    }
    round->dealKoma(0);
    PlayedDeal topDeal;
    topDeal.box = round->getPlayer(0).box;
    out.deals.push_back(topDeal);

    while (true) {
        round->takeKoma();
        PlayedTurn turn;
        turn.seat = round->getTurn();
        turn.taken = round->getTaken();
        CxMahoPlayerAi& player = *players[turn.seat];
        const CxMahoBox before = round->getPlayer(turn.seat).box;

        CxMahoPos pos;
        if (player.thinkSwap(before, turn.taken, &pos)) {
            turn.action = PlayedTurn::kPut;
            turn.cell = pos.getIndex();
            turn.discarded = before.cells[turn.cell];
            round->putKoma(pos);
        } else {
            // Early in the round, with a full stock, the seat often pretends to exchange a cell
            // while it discards the taken koma.
            const float feintChance = static_cast<float>(round->getStock().size()) / 180.0f;
            if (uniform(engineRandom) <= feintChance) {
                const int column = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
                const int row = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
                turn.action = PlayedTurn::kFeint;
                turn.cell = column + 3 * row;
            }
            turn.discarded = turn.taken;
            round->dropKoma();
        }

        // The decision looks at the box as it was before this turn's exchange.
        turn.declared = player.thinkDeclare(before, game);
        if (turn.declared == CxMahoPlayer::kDeclareClausa && game.isClausable(turn.seat)) {
            round->setClausa(turn.seat);
            turn.accepted = true;
        } else if (turn.declared == CxMahoPlayer::kDeclareEuphoria && game.isEuphoriable(turn.seat)) {
            round->setEuphoria(turn.seat);
            turn.accepted = true;
        }
        turn.stockLeft = round->getStock().size();
        out.turns.push_back(turn);

        if (round->getStock().empty()) break;
        round->turnPlayer();
    }

    round->endRound();
    out.result = round->getResult();
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        out.boxes[seat] = round->getPlayer(seat).box;
        out.hands[seat] = round->getHandList(seat);
    }
    return true;
}

}  // namespace maho_cli
