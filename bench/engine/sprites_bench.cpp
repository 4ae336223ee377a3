// A frame of 500 sprites with actions running, headless at 640 x 1024: the engine's whole frame
// (scheduler, actions, visit, batching, drawing) against SDL drawing the same quads directly in
// one SDL_RenderGeometry call, in the same run; and the same frame under an opaque window. Each frame reads
// one pixel before it is presented, so the times include the GPU's (llvmpipe's) work.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/base/render_queue.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"

#include "bench/engine/alloc_counter.h"

namespace {

using namespace eng;

constexpr int kSprites = 500;
constexpr float kSize = 64.0f;

struct Placement {
    float x, y, angle, spin;
};

class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }

    bool ready() const { return view_ != nullptr && texture_ != nullptr; }

    // Shows the dimming layer and the window over the sprites, its opaque area declared or not.
    void showWindow(bool shown, bool declared) {
        dim_->setVisible(shown);
        window_->setVisible(shown);
        window_->setOpaqueArea(declared ? Rect(2, 2, 60, 60) : Rect::ZERO);
    }

    // One whole engine frame (the pixel read happens between drawing and presenting, as below).
    void engineFrame() { Director::getInstance()->mainLoop(); }

    // SDL alone: the same 500 turning quads, computed and drawn in one call.
    void rawFrame() {
        SDL_Renderer* r = view_->getRenderDevice()->getRenderer();
        rawTime_ += 1.0f / 60.0f;
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = placements_[static_cast<size_t>(i)];
            const float a = (p.angle + p.spin * rawTime_) * 3.14159265f / 180.0f;
            const float cs = std::cos(a), sn = std::sin(a), h = kSize / 2.0f;
            const float cx = p.x, cy = 1024.0f - p.y;
            const float corners[4][2] = {{-h, -h}, {-h, h}, {h, -h}, {h, h}};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& v = raw_[static_cast<size_t>(i * 4 + k)];
                v.position.x = cx + corners[k][0] * cs - corners[k][1] * sn;
                v.position.y = cy + corners[k][0] * sn + corners[k][1] * cs;
                v.color = SDL_Color{255, 230, 240, 230};
                v.tex_coord.x = uvs[k][0];
                v.tex_coord.y = uvs[k][1];
            }
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(texture_->getSDLTexture(), SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, texture_->getSDLTexture(), raw_.data(), static_cast<int>(raw_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        sync();
        SDL_RenderPresent(r);
    }

  private:
    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        view_ = GLViewImpl::createHeadless("engine-bench", Size(640, 1024));
        if (!view_) return;
        view_->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(view_);
        view_->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        // A 64 x 64 tile with a soft edge, so blending does real work.
        RefPtr<Image> image = Image::create();
        image->initWithColor(64, 64, Color4B::TRANSPARENT_BLACK);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x - 31.5f, y - 31.5f);
                const auto alpha =
                    static_cast<uint8_t>(std::clamp(255.0f * (32.0f - d) / 4.0f, 0.0f, 255.0f));
                image->setPixel(
                    x, y, Color4B(static_cast<uint8_t>(x * 4), 200, static_cast<uint8_t>(y * 4), alpha));
            }
        }
        texture_ = TextureCache::getInstance()->addImage(image.get(), "bench_tile");
        if (!texture_) return;
        std::mt19937 random(42);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        Scene* scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            const Placement p{32 + unit(random) * 576, 32 + unit(random) * 960, unit(random) * 360,
                              30 + unit(random) * 90};
            placements_.push_back(p);
            Sprite* sprite = Sprite::createWithTexture(texture_);
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.angle);
            sprite->setColor(Color3B(255, 230, 240));
            sprite->setOpacity(230);
            scene->addChild(sprite);
            // Every sprite turns for ever and bobs up and down, eased.
            sprite->runAction(RepeatForever::create(RotateBy::create(360.0f / p.spin, 360.0f)));
            sprite->runAction(RepeatForever::create(Sequence::create(
                EaseSineInOut::create(MoveBy::create(0.8f + unit(random), Vec2(0, 20))),
                EaseSineInOut::create(MoveBy::create(0.8f + unit(random), Vec2(0, -20))), nullptr)));
        }
        // A dimming layer and an opaque window over 84 % of the screen, shown by one benchmark.
        dim_ = LayerColor::create(Color4B(0, 0, 0, 96));
        RefPtr<Image> paper = Image::create();
        paper->initWithColor(64, 64, Color4B::TRANSPARENT_BLACK);
        for (int y = 2; y < 62; ++y) {
            for (int x = 2; x < 62; ++x)
                paper->setPixel(x, y, Color4B(250, 246, static_cast<uint8_t>(200 + y), 255));
        }
        window_ =
            Sprite::createWithTexture(TextureCache::getInstance()->addImage(paper.get(), "bench_paper"));
        window_->setPosition(320, 512);
        window_->setScale(576.0f / 60, 846.0f / 60);
        for (Node* node : {static_cast<Node*>(dim_), static_cast<Node*>(window_)}) {
            node->setVisible(false);
            scene->addChild(node, 1);
        }
        director->runWithScene(scene);
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                               [this](EventCustom*) { sync(); });
        raw_.resize(kSprites * 4);
        for (int i = 0; i < kSprites; ++i) {
            for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(i * 4 + k);
        }
        for (int i = 0; i < 5; ++i) engineFrame();  // settle: textures uploaded, buffers grown
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(view_->getRenderDevice()->getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             4);
        benchmark::DoNotOptimize(pixel);
    }

    GLViewImpl* view_ = nullptr;
    Texture* texture_ = nullptr;
    LayerColor* dim_ = nullptr;
    Sprite* window_ = nullptr;
    std::vector<Placement> placements_;
    std::vector<SDL_Vertex> raw_;
    std::vector<int> indices_;
    float rawTime_ = 0.0f;
};

void BM_EngineFrame500Sprites(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view");
        return;
    }
    const long before = allocationCount();
    for (auto _ : state) bench.engineFrame();
    // Heap allocations of the whole program (engine and SDL) per frame, in steady state.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_EngineFrame500Sprites)->Unit(benchmark::kMillisecond);

// The same frame under a dimming layer and an opaque window: with its opaque area declared (1)
// what the window hides is left out of the frame; either way a steady frame allocates nothing.
void BM_EngineFrameUnderAnOpaqueWindow(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view");
        return;
    }
    bench.showWindow(true, state.range(0) != 0);
    for (int i = 0; i < 5; ++i) bench.engineFrame();
    const long before = allocationCount();
    for (auto _ : state) bench.engineFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(Director::getInstance()->getRenderQueue().getQuadCount());
    bench.showWindow(false, false);
}
BENCHMARK(BM_EngineFrameUnderAnOpaqueWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RawSdlFrame500Quads(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view");
        return;
    }
    for (auto _ : state) bench.rawFrame();
}
BENCHMARK(BM_RawSdlFrame500Quads)->Unit(benchmark::kMillisecond);

// Both in turns, so the ratio compares frames under the same conditions.
void BM_EngineOverRawRatio(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double engine = 0.0, raw = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bench.engineFrame();
        const auto t1 = Clock::now();
        bench.rawFrame();
        const auto t2 = Clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / frames * 1e3;
    state.counters["raw_ms"] = raw / frames * 1e3;
    state.counters["ratio"] = raw > 0.0 ? engine / raw : 0.0;
}
BENCHMARK(BM_EngineOverRawRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
