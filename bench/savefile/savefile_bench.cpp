// Timings of the progress save file: a whole save (walk, scrambling, atomic replace with its
// flush to disk) and a whole load (parse, walk, digest and key checks), both done at least once
// per round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/progress/game_entity.h"

namespace {

const char* const kPassCode = "bench-passcode-x";

std::string benchFolder() {
    static std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/savefile-bench-XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

// A progress with every room played a little, so the values are not all zero.
void play(CxGameEntity& progress) {
    uint32_t value = 1;
    for (auto& [id, record] : progress.roomRecords) {
        record.game_in_count = value++;
        record.win_count = value++;
        record.win_hand_counts.add({1, 2, 3, 23});
        record.places[0].max_opes = static_cast<int32_t>(value * 100);
    }
    progress.setDirtyStore();
}

void BM_SaveProgress(benchmark::State& state) {
    eng::setLogSilenced(true);
    const std::string path = benchFolder() + "/save.xml";
    CxGameEntity progress;
    progress.setPassCodeText(kPassCode);
    play(progress);
    for (auto _ : state) {
        progress.setDirtyStore();
        if (!progress.saveFile(path)) std::abort();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

void BM_LoadProgress(benchmark::State& state) {
    eng::setLogSilenced(true);
    const std::string path = benchFolder() + "/load.xml";
    {
        CxGameEntity progress;
        progress.setPassCodeText(kPassCode);
        play(progress);
        if (!progress.saveFile(path)) std::abort();
    }
    CxGameEntity progress;
    progress.setPassCodeText(kPassCode);
    for (auto _ : state) {
        if (!progress.loadFile(path)) std::abort();
    }
    std::remove(path.c_str());
    eng::AutoreleasePool::current().drain();
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
