// Cost of one full analysis of a box: box state, hand, hand list and hand score.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"

namespace {

// Random boxes dealt from shuffled stocks, plus boxes arranged into rare hands, so every branch runs.
std::vector<CxMahoBox> corpus() {
    std::vector<CxMahoBox> boxes;
    CxMahoRandom::seed(12345);
    for (int deal = 0; deal < 200; ++deal) {
        CxMahoKomaList stock;
        stock.rearrange();
        stock.shuffle();
        for (int seat = 0; seat < 4; ++seat) {
            CxMahoBox box;
            for (CxMahoKoma& cell : box.cells) {
                cell = stock.back();
                stock.pop_back();
            }
            boxes.push_back(box);
        }
    }
    // One tribe, one vocation, grades as a magic square; and one tribe in Latin squares of vocations.
    const uint8_t magic[9] = {7, 0, 5, 2, 4, 6, 3, 8, 1};
    for (uint8_t t = 0; t < 5; ++t) {
        CxMahoBox box;
        for (int i = 0; i < 9; ++i) box.cells[i] = CxMahoKoma(t, t % 4, magic[i]);
        boxes.push_back(box);
        for (int i = 0; i < 9; ++i) box.cells[i] = CxMahoKoma(t, static_cast<uint8_t>((i + i / 3) % 4), magic[i]);
        boxes.push_back(box);
    }
    return boxes;
}

void BM_FullAnalysisPerBox(benchmark::State& state) {
    const std::vector<CxMahoBox> boxes = corpus();
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    size_t next = 0;
    for (auto _ : state) {
        const CxMahoBox& box = boxes[next];
        next = next + 1 == boxes.size() ? 0 : next + 1;
        const CxMahoBoxState boxState = CxMahoHandAnalyst::getBoxState(box);
        const CxMahoHand hand = CxMahoHandAnalyst::getHand(boxState);
        const std::vector<int> list = CxMahoHandAnalyst::getHandList(hand);
        int score = 0;
        for (int id : list) score += analyst->getHandScore(id);
        benchmark::DoNotOptimize(score);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullAnalysisPerBox);

}  // namespace

BENCHMARK_MAIN();
