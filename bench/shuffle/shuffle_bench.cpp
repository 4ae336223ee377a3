// A frame of the shuffle between rounds, headless at 640 x 1024: the engine's whole frame with the
// shuffle layer over a dark background (59 koma and the ring stepped at 1/60 s, parking, the
// orbit, the sprites following their bodies, the zoom, visit and drawing). Each frame reads one
// pixel before it is presented, so the times include the GPU's (llvmpipe's) work. Shuffles of
// 2 s follow one another, so the frames cover every zoom from 1.1 to 3.3. The target is at most
// 4 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/engine/frame_sync.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/core/file_utils.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_device.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/screen/screen_utils.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/shuffle/shuffle_layer.h"

namespace {

using namespace eng;

class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return ready_; }

    /// One frame; a new shuffle starts when the last one has removed itself.
    void frame() {
        if (!layer_ || !layer_->getParent()) startShuffle();
        Director::getInstance()->mainLoop();
    }
    /// The shuffle shown now.
    CxUiB2ShuffleLayer* layer() const { return layer_.get(); }

  private:
    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::filesystem::path resources = MAHO_BENCH_RESOURCES_DIR;
        if (!std::filesystem::exists(resources / "ui_game.plist")) return;
        view_ = GLViewImpl::createHeadless("shuffle-bench", Size(640, 1024));
        if (!view_) return;
        view_->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(view_);
        view_->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        FileUtils::getInstance()->setDefaultResourceRootPath(resources.string());
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_game.plist")) return;
        if (!ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100)) return;
        CxGameEntity::ref()->enabled_sound = 0;  // the frame's cost, not the mixer's
        setRandomSeed(1);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(24, 20, 32, 255)));
        director->runWithScene(scene);
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                               [this](EventCustom*) { sync(); });
        director->mainLoop();
        ready_ = true;
    }

    void startShuffle() {
        layer_ = CxUiB2ShuffleLayer::create();
        layer_->setAnchorPoint(Vec2(0, 0));
        layer_->show(2.0f, "koma_rear_base_check.png", nullptr);
        Director::getInstance()->getRunningScene()->addChild(layer_.get(), 4);
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() { benchmark::DoNotOptimize(bench::finishFrame(view_->getRenderDevice())); }

    GLViewImpl* view_ = nullptr;
    RefPtr<CxUiB2ShuffleLayer> layer_;
    bool ready_ = false;
};

void BM_ShuffleFrame(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    for (auto _ : state) bench.frame();
    const RenderQueue& queue = Director::getInstance()->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getBatches().size());
}
BENCHMARK(BM_ShuffleFrame)->Unit(benchmark::kMillisecond);

// The physics and the sprites' following alone (no drawing): one frame's update of the layer.
void BM_ShuffleUpdate(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.frame();
    CxUiB2ShuffleLayer* layer = bench.layer();
    for (auto _ : state) layer->update(1.0f / 60.0f);
    state.counters["steps"] = layer->getStepCount();
}
BENCHMARK(BM_ShuffleUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
