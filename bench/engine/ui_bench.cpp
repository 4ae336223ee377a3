// A frame of 5 particle systems of 200 particles each and a scroll view of 100 rows (buttons with
// titles) scrolling back and forth, headless at 640 x 1024: the engine's whole frame (scheduler,
// particle and scroll updates, visit, clipping, batching, drawing). Each frame reads one pixel
// before it is presented, so the times include the GPU's (llvmpipe's) work. The target is under
// 4 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/base/random.h"
#include "engine/particle/particle_system.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_device.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace {

using namespace eng;

constexpr int kSystems = 5;
constexpr int kParticles = 200;
constexpr int kRows = 100;
// Pitch from one row to the next; the row drawn is 6 shorter, which leaves the gap between rows.
constexpr float kRowHeight = 70.0f;

// One headless view shared by the frame benchmarks. show() swaps in the scene for a part, frame()
// runs the director's loop once, and the after-draw listener calls sync() so that the drawing is
// paid for inside that frame.
class Bench {
  public:
    // Built on the first call, from inside a benchmark, and reused by later ones. If the view
    // could not be created, ready() stays false for them too.
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return view_ != nullptr; }
    void frame() { Director::getInstance()->mainLoop(); }

    /// Scenes of one part only, to see where the time goes.
    enum class Part { kAll, kParticles, kScrollView };
    void show(Part part) {
        // The library may call a benchmark function several times while it picks an iteration
        // count; returning here keeps the settled scene instead of rebuilding it.
        if (part == shown_) return;
        Scene* scene = Scene::create();
        // Each test excludes the other part's scene, so kAll passes both.
        if (part != Part::kScrollView) addParticles(scene);
        if (part != Part::kParticles) addScrollView(scene);
        Director::getInstance()->replaceScene(scene);
        shown_ = part;
        for (int i = 0; i < 120; ++i) frame();  // settle: systems full, textures made
    }

  private:
    Bench() {
        // Set before the view is created, since SDL reads it when video starts. The 0 keeps a
        // driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        view_ = GLViewImpl::createHeadless("engine-ui-bench", Size(640, 1024));
        if (!view_) return;
        // A reference for the raw pointer, which sync() uses long after this constructor.
        view_->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(view_);
        view_->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        // A fixed seed, set before the scene is built, makes the particles' random spread
        // repeatable.
        setRandomSeed(1);
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                               [this](EventCustom*) { sync(); });
        shown_ = Part::kParticles;  // anything but kAll, so show() builds it
        show(Part::kAll);
    }

    static void addParticles(Scene* scene) {
        for (int i = 0; i < kSystems; ++i) {
            ParticleSystem* system = ParticleSystem::createWithTotalParticles(kParticles);
            system->setLife(2.0f);
            system->setLifeVar(0.5f);
            // 100 particles a second living 2 s on average keep about 200 alive, which is the
            // system's capacity.
            system->setEmissionRate(kParticles / 2.0f);
            // Centres at x = 80, 200, 320, 440 and 560, spread over the 640 wide view.
            system->setPosition(80.0f + 120.0f * i, 200.0f);
            system->setPosVar(Vec2(30, 10));
            system->setAngle(90.0f);
            system->setAngleVar(25.0f);
            system->setSpeed(220.0f);
            system->setSpeedVar(60.0f);
            system->setGravity(Vec2(0, -90));
            system->setStartSize(24.0f);
            system->setStartSizeVar(8.0f);
            system->setEndSize(6.0f);
            system->setStartSpinVar(180.0f);
            system->setEndSpin(360.0f);
            system->setStartColor(Color4F(1.0f, 0.4f + 0.1f * i, 0.2f, 1.0f));
            system->setEndColor(Color4F(0.5f, 0.0f, 0.3f, 0.0f));
            // Neighbouring systems differ in blend mode, and one draw call cannot mix two modes.
            system->setBlendFunc(i % 2 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED);
            scene->addChild(system, 2);
        }
    }

    static void addScrollView(Scene* scene) {
        ui::ScrollView* view = ui::ScrollView::create();
        view->setContentSize(Size(560, 800));
        view->setPosition(40, 120);
        // 100 rows of 70 make 7000, against 800 in view: about 11 rows show at a time and 6200 is
        // left to scroll.
        view->setInnerContainerSize(Size(560, kRows * kRowHeight));
        view->setBounceEnabled(true);
        view->setScrollBarAutoHideEnabled(false);
        for (int i = 0; i < kRows; ++i) {
            ui::Layout* row = ui::Layout::create();
            row->setContentSize(Size(540, kRowHeight - 6));
            // y grows upwards, so the first row gets the highest place: i = 0 gives 99 * 70 + 3 =
            // 6933, i = 99 gives 3. The 3 is half of the gap.
            row->setPosition(10, (kRows - 1 - i) * kRowHeight + 3);
            row->setBackGroundColor(i % 2 ? Color3B(60, 20, 50) : Color3B(90, 30, 70));
            ui::Button* button = ui::Button::create();
            button->setTitleText("Row " + std::to_string(i + 1));
            button->setTitleFontSize(28);
            button->setPosition(Vec2(270, (kRowHeight - 6) / 2));
            row->addChild(button);
            view->addChild(row);
        }
        scene->addChild(view, 1);
        // Back and forth, two seconds each way.
        view->schedule(
            [view](float) {
                // The direction comes from the position, not from a flag, so a timer firing just
                // before a scroll ends still turns it round: at 97 percent it goes to the top.
                if (view->getScrolledPercentVertical() < 50.0f) {
                    view->scrollToBottom(2.0f, true);
                } else {
                    view->scrollToTop(2.0f, true);
                }
            },
            2.0f, "bench_scroll");
        // The timer first fires after 2 s; this starts the movement at once.
        view->scrollToBottom(2.0f, true);
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        // The read makes the renderer carry out its queued commands before it returns. The pitch
        // of 4 is one ARGB8888 pixel in bytes.
        SDL_RenderReadPixels(view_->getRenderDevice()->getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             4);
        benchmark::DoNotOptimize(pixel);
    }

    // Null when no headless view could be made, which ready() reports.
    GLViewImpl* view_ = nullptr;
    Part shown_ = Part::kAll;
};

void run(benchmark::State& state, Bench::Part part) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view");
        return;
    }
    // Outside the timed loop, so building the scene and its settling frames are not measured.
    bench.show(part);
    for (auto _ : state) bench.frame();
    // What the last frame drew: quads, and the draw calls (batches) they took.
    const RenderQueue& queue = Director::getInstance()->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getBatches().size());
}

void BM_Frame5ParticleSystemsAndScrollView(benchmark::State& state) {
    run(state, Bench::Part::kAll);
    state.counters["particles"] = kSystems * kParticles;
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_Frame5ParticleSystemsAndScrollView)->Unit(benchmark::kMillisecond);

void BM_Frame5ParticleSystems(benchmark::State& state) {
    run(state, Bench::Part::kParticles);
}
BENCHMARK(BM_Frame5ParticleSystems)->Unit(benchmark::kMillisecond);

void BM_FrameScrollView100Rows(benchmark::State& state) {
    run(state, Bench::Part::kScrollView);
}
BENCHMARK(BM_FrameScrollView100Rows)->Unit(benchmark::kMillisecond);

// The particles' simulation alone (no drawing): 1000 particles moved for one frame.
void BM_ParticleUpdate1000(benchmark::State& state) {
    // No scene owns this system, so the RefPtr keeps it alive through the loop.
    RefPtr<ParticleSystem> system = ParticleSystem::createWithTotalParticles(kSystems * kParticles);
    system->setLife(2.0f);
    // 500 a second over a life of 2 s fills the 1000 places.
    system->setEmissionRate(kSystems * kParticles / 2.0f);
    system->setSpeed(200.0f);
    system->setAngleVar(180.0f);
    system->setGravity(Vec2(0, -90));
    system->setRadialAccel(10.0f);
    system->setTangentialAccel(5.0f);
    // 180 steps are 3 s of simulated time, longer than a particle's 2 s life, so births and deaths
    // already balance when timing starts.
    for (int i = 0; i < 180; ++i) system->update(1.0f / 60.0f);
    for (auto _ : state) {
        system->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->getParticleCount());
    }
}
BENCHMARK(BM_ParticleUpdate1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
