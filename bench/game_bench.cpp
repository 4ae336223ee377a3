// Whole games per second: one game on one thread, and tournaments spread over every core.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/core/ref.h"
#include "game/progress/game_entity.h"
#include "tools/maho/game_play.h"
#include "tools/maho/tournament.h"

namespace {

// One whole game in a room (1, 3 or 5 rounds), on a new player with the room opened: the fee,
// every round, the bookkeeping and the rewards.
void BM_WholeGame(benchmark::State& state) {
    const auto roomId = static_cast<uint32_t>(state.range(0));
    long seed = 1;
    maho_cli::PlayedGame game;
    for (auto _ : state) {
        CxGameEntity progress;
        maho_cli::openAndFundRoom(progress, roomId);
        benchmark::DoNotOptimize(
            maho_cli::playGame(progress, roomId, seed++, maho_cli::Seat0Player::kFighter, game));
        eng::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items: games");
}
BENCHMARK(BM_WholeGame)->Arg(6)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// A tournament of 512 games on as many threads as the machine has cores (or the given count).
void BM_Tournament(benchmark::State& state) {
    maho_cli::TournamentOptions options;
    options.roomId = static_cast<uint32_t>(state.range(0));
    options.games = 512;
    options.jobs = static_cast<unsigned>(state.range(1));
    maho_cli::TournamentReport report;
    for (auto _ : state) {
        benchmark::DoNotOptimize(maho_cli::playTournament(options, report));
        ++options.seed;
    }
    state.SetItemsProcessed(state.iterations() * options.games);
    state.SetLabel("items: games, " + std::to_string(report.jobs) + " threads");
}
BENCHMARK(BM_Tournament)
    ->Args({6, 0})
    ->Args({3, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
