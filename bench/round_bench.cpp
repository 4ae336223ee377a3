// Cost of one computer turn (swap and declaration decisions) and of a whole headless round.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ref.h"
#include "game/match/maho_game_info.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "tools/maho/round_play.h"

namespace {

struct TurnCase {
    CxMahoBox box;
    CxMahoKoma taken;
};

// A game late in a round of a five-round room: declarations are considered on every call.
struct LateGame : CxMahoGameInfo {
    const CxMahoGameRound* round = nullptr;
    uint32_t getRounds() const override { return 5; }
    uint32_t getRoundNo() const override { return 1; }
    const CxMahoGameRound* getRound() const override { return round; }
    int32_t getScore(uint32_t) const override { return 5000; }
    int32_t getTopOpes() const override { return 5000; }
};

// Boxes and taken koma as they occur in play: computer seats dealt their proposals, then turns.
std::vector<TurnCase> turnCorpus() {
    std::vector<TurnCase> cases;
    CxMahoRandom::seed(4242);
    CxMahoSeedSource::ScopedSequence seeds(4242);
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(10);
    for (int game = 0; game < 8; ++game) {
        eng::RefPtr<CxMahoGameRound> round = CxMahoGameRound::create();
        round->startRound(4, 0, -1);
        eng::RefPtr<CxMahoPlayerAi> players[4];
        for (uint32_t seat = 0; seat < 4; ++seat) {
            players[seat] = CxMahoPlayerAi::create();
            players[seat]->setup(static_cast<int32_t>(seat), room.fighters[seat == 0 ? 0 : seat - 1]);
            round->dealKoma(seat, players[seat]->selectHand(round->getStock(), 0));
        }
        while (!round->getStock().empty()) {
            round->takeKoma();
            const CxMahoBox box = round->getPlayer(round->getTurn()).box;
            cases.push_back({box, round->getTaken()});
            CxMahoPos pos;
            if (players[round->getTurn()]->thinkSwap(box, round->getTaken(), &pos)) round->putKoma(pos);
            else round->dropKoma();
            round->turnPlayer();
        }
    }
    eng::AutoreleasePool::current().drain();
    return cases;
}

void computerTurns(benchmark::State& state, bool seeded) {
    const std::vector<TurnCase> cases = turnCorpus();
    eng::RefPtr<CxMahoGameRound> round = CxMahoGameRound::create();
    round->startRound(4, 0, -1);
    while (round->getStock().size() > 60) {
        round->takeKoma();
        round->dropKoma();
    }
    LateGame game;
    game.round = round.get();
    eng::RefPtr<CxMahoPlayerAi> player = CxMahoPlayerAi::create();
    player->setup(1, CxMahoRoom::getWithId(10)->fighters[1]);  // never keeps: always searches
    CxMahoSeedSource::ScopedSequence* seeds = seeded ? new CxMahoSeedSource::ScopedSequence(7) : nullptr;
    size_t next = 0;
    for (auto _ : state) {
        const TurnCase& c = cases[next];
        next = next + 1 == cases.size() ? 0 : next + 1;
        CxMahoPos pos;
        benchmark::DoNotOptimize(player->thinkSwap(c.box, c.taken, &pos));
        benchmark::DoNotOptimize(player->thinkDeclare(c.box, game));
    }
    delete seeds;
    state.SetItemsProcessed(state.iterations());
}

void BM_ComputerTurn(benchmark::State& state) { computerTurns(state, true); }
BENCHMARK(BM_ComputerTurn);

// The same with every decision seeded from the operating system's random device, as in the game.
void BM_ComputerTurnRandomDevice(benchmark::State& state) { computerTurns(state, false); }
BENCHMARK(BM_ComputerTurnRandomDevice);

// Three proposals and deals, 144 computer turns with declarations, and the scoring.
void BM_WholeRound(benchmark::State& state) {
    const auto roomId = static_cast<uint32_t>(state.range(0));
    long seed = 1;
    maho_cli::PlayedRound played;
    for (auto _ : state) {
        benchmark::DoNotOptimize(maho_cli::playRound(roomId, seed++, played));
        eng::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeRound)->Arg(6)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
