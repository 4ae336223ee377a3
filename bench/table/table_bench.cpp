// A frame of the match table in play, headless at 640 x 1024: four seats of nine koma each (the
// computers' with their portraits), the human's taken koma, every seat's hand list and the human's
// match-state icons, the standing stock and the dish, swaying as in a match, between the round's
// background (the room's colour and its drifting pattern) and the over decoration (the swaying
// frame and the rising background particles), in the match scene's order.
// Each frame reads one pixel before it is presented, so the times include llvmpipe's drawing. The
// frames measured are steady ones (the deal's animations over); the target is at most 4 ms a frame
// and no heap allocation per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/engine/alloc_counter.h"
#include "bench/engine/frame_sync.h"
#include "engine/base/random.h"
#include "engine/core/file_utils.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_device.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/match/table/show/table_show_table.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/match/table/ui_maho_hand.h"

namespace {

using namespace eng;

constexpr uint32_t kRoom = 1;
// Long enough for the stock, the dish and the hand lists to settle.
constexpr int kSettleFrames = 8 * 60;

class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return ready_; }
    void frame() { Director::getInstance()->mainLoop(); }
    /// Shows or hides the other pieces around the table.
    void showAround(bool back, bool decor) {
        back_->setVisible(back);
        decor_->setVisible(decor);
    }

  private:
    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::filesystem::path resources = MAHO_BENCH_RESOURCES_DIR;
        if (!std::filesystem::exists(resources / "ui_game.plist")) return;
        view_ = GLViewImpl::createHeadless("table-bench", Size(640, 1024));
        if (!view_) return;
        view_->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(view_);
        director->setAnimationInterval(1.0f / 60.0f);
        FileUtils::getInstance()->setDefaultResourceRootPath(resources.string());
        if (!ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100)) return;
        ccx::CCxNodeFactory::spriteframe("ui_game");
        for (const char* table : {"string/string.xml", "string/string_ui.xml", "string/string_room.xml"})
            ccx::CCxStringResource::ref()->load(table);
        CxMahoHandAnalyst::ref()->rebuildNames();
        CxGameEntity::ref()->enabled_sound = 0;  // the frame's cost, not the mixer's
        setRandomSeed(1);
        CxMahoRandom::seed(4242);

        Scene* scene = Scene::create();
        const ccx::Color3B back = CxMahoRoom::getWithId(kRoom)->color;
        CxHelperFx::s_roomBackColor = Color3B(back.r, back.g, back.b);
        back_ = CxUiMahoBack::create();
        scene->addChild(back_, 1);
        Layer* board = Layer::create();
        scene->addChild(board, 3);
        decor_ = CxUiOverDecor::create();
        decor_->runActionSwayFrame(192, 5.0f, 144, 220);
        scene->addChild(decor_, 7);
        director->runWithScene(scene);
        director->mainLoop();

        CxUiTableShowTable* table = CxUiTableShowTable::attach(board, kRoom);
        if (!table) return;
        table->runStandingStock();
        CxUiMahoDish* dish = table->addDish();
        dish->setEnabled(false);
        dish->onStartRound();
        table->placePlaying();
        for (uint32_t seat = 0; seat < CxUiTableShowTable::kSeats; ++seat) {
            CxUiBoxNode* node = table->getSeat(seat);
            node->getHandView()->setVisible(true);
            node->getHandView()->setHandList(table->getRound()->getHandList(seat));
        }
        table->takeKoma();
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                               [this](EventCustom*) { sync(); });
        for (int i = 0; i < kSettleFrames; ++i) director->mainLoop();
        ready_ = true;
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() { benchmark::DoNotOptimize(bench::finishFrame(view_->getRenderDevice())); }

    GLViewImpl* view_ = nullptr;
    Node* back_ = nullptr;  // children of the scene
    CxUiOverDecor* decor_ = nullptr;
    bool ready_ = false;
};

// range(0): 0 the table alone (on black), 1 with the background, 2 with the background and the over
// decoration (the match as it is drawn).
void BM_MatchTableFrame(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.showAround(state.range(0) >= 1, state.range(0) >= 2);
    for (int i = 0; i < 10; ++i) bench.frame();
    const long before = allocationCount();
    for (auto _ : state) bench.frame();
    // Heap allocations of the whole program (game, engine and SDL) per steady frame.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    const RenderQueue& queue = Director::getInstance()->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getBatches().size());
}
BENCHMARK(BM_MatchTableFrame)->ArgName("around")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
