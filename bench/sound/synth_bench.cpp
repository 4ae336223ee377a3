// Rendering and encoding speed of the synthesiser, on the match music (the longest recipe).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/assets/synth/mp3.h"
#include "tools/assets/synth/recipe.h"
#include "tools/assets/synth/render.h"

namespace {

maho_synth::Recipe matchMusic() {
    maho_synth::Recipe recipe;
    std::string error;
    maho_synth::loadRecipe(std::filesystem::path(MAHO_SOUND_MUSIC_DIR) / "bgm_this_romance.txt", recipe,
                           error);
    return recipe;
}

// One whole render; the counter gives seconds of music made per second of work.
void BM_RenderMatchMusic(benchmark::State& state) {
    const maho_synth::Recipe recipe = matchMusic();
    for (auto _ : state) benchmark::DoNotOptimize(maho_synth::render(recipe));
    state.counters["audio_s_per_s"] = benchmark::Counter(
        recipe.length * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMatchMusic)->Unit(benchmark::kMillisecond);

void BM_EncodeMatchMusic(benchmark::State& state) {
    const maho_synth::Recipe recipe = matchMusic();
    const maho_synth::Audio audio = maho_synth::render(recipe);
    std::vector<uint8_t> file;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(maho_synth::encodeMp3(audio, recipe.bitrateKbps, true, file, error));
    state.counters["audio_s_per_s"] = benchmark::Counter(
        recipe.length * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeMatchMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
