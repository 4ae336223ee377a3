// A frame of the board in mid-round, headless at 640 x 1024, while the computer players play their
// turns: a game of room 1 started through the rules, its board at turn 40 (four seats, the koma in
// flight of every take, put and discard, the standing stock, the human's hand list and icons, the
// swaying seats), between the round's background and the over decoration, in the match scene's
// order. The human seat drops its taken koma at once, so that the frames are the computer turns'.
// Each frame reads one pixel before it is presented, so the times include llvmpipe's drawing. The
// target is at most 4 ms a frame.
#include <benchmark/benchmark.h>

#include "bench/board/fixture/board_fixture.h"
#include "bench/engine/alloc_counter.h"
#include "engine/base/render_queue.h"
#include "engine/scene/director.h"

namespace {

using namespace eng;

// range(0): 0 the board alone (on black), 1 with the background, 2 with the background and the over
// decoration (the match as it is drawn). Each run plays on from where the last one stopped.
void BM_BoardFrame(benchmark::State& state) {
    CxBoardBenchFixture& bench = CxBoardBenchFixture::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.showAround(state.range(0) >= 1, state.range(0) >= 2);
    const long before = allocationCount();
    for (auto _ : state) {
        if (bench.stockLeft() == 0) {
            state.SkipWithError("the round ended before the frames were measured");
            break;
        }
        bench.frame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    const RenderQueue& queue = Director::getInstance()->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getBatches().size());
}
BENCHMARK(BM_BoardFrame)
    ->ArgName("around")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
