// The tournament: one game per task on a pool of threads, each thread summing what it plays.
#include "tools/maho/tournament.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "engine/core/ref.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/text/string_resource.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_player_ai_hand.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"

namespace maho_cli {
namespace {

// What one game adds to the report.
struct GameTally {
    uint64_t rounds = 0;
    TournamentSeat seats[4];
};

GameTally playOne(const TournamentOptions& options, uint32_t index) {
    GameTally tally;
    CxGameEntity progress;  // a player of its own: games on other threads never share one
    openAndFundRoom(progress, options.roomId);
    PlayedGame game;
    playGame(progress, options.roomId, tournamentGameSeed(options.seed, index), options.seat0, game);
    eng::AutoreleasePool::current().drain();
    tally.rounds = game.rounds.size();
    for (const PlayedGameRound& round : game.rounds) {
        for (int seat = 0; seat < 4; ++seat) {
            TournamentSeat& totals = tally.seats[seat];
            totals.euphoria += round.euphoria[seat] ? 1 : 0;
            totals.clausa += round.clausa[seat] ? 1 : 0;
        }
        if (round.result.winner < 0 || round.result.winner > 3) continue;
        TournamentSeat& winner = tally.seats[round.result.winner];
        ++winner.roundsWon;
        for (int hand : round.hands[round.result.winner])
            if (hand >= 0 && hand < kHandCount) ++winner.winningHands[hand];
    }
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGame::Record::Seat& entry = game.record.seats[seat];
        tally.seats[seat].opesSum = entry.score;
        if (entry.place >= 1 && entry.place <= 4) ++tally.seats[seat].places[entry.place - 1];
    }
    return tally;
}

void add(GameTally& report, const GameTally& tally) {
    report.rounds += tally.rounds;
    for (int seat = 0; seat < 4; ++seat) {
        TournamentSeat& to = report.seats[seat];
        const TournamentSeat& from = tally.seats[seat];
        to.opesSum += from.opesSum;
        to.roundsWon += from.roundsWon;
        to.euphoria += from.euphoria;
        to.clausa += from.clausa;
        for (int p = 0; p < 4; ++p) to.places[p] += from.places[p];
        for (int h = 0; h < kHandCount; ++h) to.winningHands[h] += from.winningHands[h];
    }
}

// The process-wide tables that are built on first use; building them before the threads start
// leaves the threads only reading them.
void prepareSharedTables() {
    ccx::CCxStringResource::ref();
    ccx::CCxTimeManager::ref();
    CxMahoHandAnalyst::ref();
    CxMahoPlayerAiHand::ref();
}

}  // namespace

long tournamentGameSeed(long seed, uint32_t index) {
    uint64_t z = static_cast<uint64_t>(seed) * 0xD1B54A32D192ED03ull +
                 (static_cast<uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<long>(z >> 1);  // non-negative
}

bool playTournament(const TournamentOptions& options, TournamentReport& out) {
    out = TournamentReport();
    if (!CxMahoRoom::getWithId(options.roomId)) return false;
    out.roomId = options.roomId;
    out.games = options.games;
    out.seed = options.seed;
    prepareSharedTables();

    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<unsigned>(jobs, std::max<uint32_t>(1, options.games));
    out.jobs = jobs;

    // Each thread sums the games it takes into its own totals. The totals are integer sums, so
    // which thread played which game never changes the merged report.
    std::vector<GameTally> totals(jobs);
    std::atomic<uint32_t> nextGame{0};
    auto work = [&](GameTally& mine) {
        for (uint32_t index = nextGame++; index < options.games; index = nextGame++)
            add(mine, playOne(options, index));
    };
    if (jobs == 1) {
        work(totals[0]);
    } else {
        std::vector<std::thread> threads;
        threads.reserve(jobs);
        for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(work, std::ref(totals[j]));
        for (std::thread& thread : threads) thread.join();
    }
    GameTally all;
    for (const GameTally& partial : totals) add(all, partial);
    out.rounds = all.rounds;
    std::copy(std::begin(all.seats), std::end(all.seats), out.seats);
    return true;
}

}  // namespace maho_cli
