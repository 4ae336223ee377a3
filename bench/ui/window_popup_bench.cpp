// A window popup of the house style (580 x 740, a row of three buttons) whose content is a scroll
// view of 40 rows (a framed name, a count in the number font, a coin icon), scrolling back and
// forth, headless at 640 x 1024: the whole frame (scheduler, actions, scroll, visit, clipping,
// batching, drawing), each frame synchronised with the GPU by reading one pixel. The target is at
// most 3 ms a frame. Opening a popup of the same kind again must not add a texture to the cache
// (`cache_textures_added`).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"
#include "game/ui/meta/ui_window_popup.h"

namespace {

constexpr int kRows = 40;
constexpr float kRowHeight = 64;

class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return view_ != nullptr; }
    void frame() { eng::Director::getInstance()->mainLoop(); }

    /// A popup with its rows, added to the running scene and shown.
    CxUiWindowPopup* open() {
        CxUiWindowPopup* popup = CxUiWindowPopup::create();
        CxUiWindowPopup::WindowStyle style(eng::Size(580, 740));
        CxUiWindowPopup::MenuStyle menu(eng::Size(120, 110), 0, 2, CxUiTag::kButton);
        menu.items = {
            CxUiWindowPopup::ButtonStyle(12017, kCxThemeColor, "gu_btn_icon_howto.png", "", {}, true),
            CxUiWindowPopup::ButtonStyle(12009, kCxThemeColor, "gu_btn_icon_close.png", "", {}, true),
            CxUiWindowPopup::ButtonStyle(12018, kCxThemeColor, "gu_btn_icon_record.png", "", {}, true)};
        popup->buildNodes(&style, &menu);
        popup->setTitle("Records");
        eng::ui::ScrollView* scroll = popup->createScrollView();
        float y = 0;
        ccx::CCxNodeFactoryFrame f;
        for (int i = 0; i < kRows; ++i) {
            y -= kRowHeight;
            f.typeLabelFrame("gu_label_frame9.png", CxUiFont::kText, 24)
                .cap_insets(eng::Rect(16, 16, 32, 32))
                .margin(ccx::CCxMargin(4, 4, 12, 12))
                .text("Room " + std::to_string(i + 1))
                .subcolor(kCxThemeColor)
                .anchor(0, 0)
                .pos(20, y + 8);
            f.build(scroll);
            f.typeLabelBMF(CxUiFont::kNumber)
                .text(std::to_string(1000 + 37 * i))
                .anchor(1, 0)
                .pos(500, y + 12);
            f.color(kCxThemeColor).build(scroll);
            f.typeSprite("gu_coin_32.png").anchor(0, 0).pos(520, y + 16).build(scroll);
        }
        popup->setInnerSizeAndRaiseChildren(y);
        popup->setCommonScrollView();
        scene_->addChild(popup, 10);
        popup->runShow();
        return popup;
    }

    /// The shown popup, scrolling back and forth two seconds each way.
    void showScrolling() {
        if (scrolling_) return;
        CxUiWindowPopup* popup = open();
        eng::ui::ScrollView* view = popup->getScrollView();
        view->schedule(
            [view](float) {
                if (view->getScrolledPercentVertical() < 50.0f) {
                    view->scrollToBottom(2.0f, true);
                } else {
                    view->scrollToTop(2.0f, true);
                }
            },
            2.0f, "bench_scroll");
        view->scrollToBottom(2.0f, true);
        for (int i = 0; i < 60; ++i) frame();  // shown, textures made
        scrolling_ = popup;
    }
    void closeScrolling() {
        if (!scrolling_) return;
        scrolling_->removeFromParent();
        scrolling_ = nullptr;
        frame();
    }

  private:
    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::filesystem::path resources = MAHO_BENCH_RESOURCES_DIR;
        if (!std::filesystem::exists(resources / "ui_game.plist")) return;  // not built: skipped
        view_ = eng::GLViewImpl::createHeadless("window-popup-bench", eng::Size(640, 1024));
        if (!view_) return;
        view_->retain();
        eng::Director* director = eng::Director::getInstance();
        director->setOpenGLView(view_);
        ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100);
        director->setAnimationInterval(1.0f / 60.0f);
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources.string());
        ccx::CCxNodeFactory::spriteframe("ui_game");
        ccx::CCxStringResource::ref()->load("string/string_ui.xml");
        director->getEventDispatcher()->addCustomEventListener(eng::Director::EVENT_AFTER_DRAW,
                                                               [this](eng::EventCustom*) { sync(); });
        scene_ = eng::Scene::create();
        eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(40, 90, 60, 255));
        scene_->addChild(back);
        director->runWithScene(scene_);
        frame();
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(view_->getRenderDevice()->getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             4);
        benchmark::DoNotOptimize(pixel);
    }

    eng::GLViewImpl* view_ = nullptr;
    eng::Scene* scene_ = nullptr;
    CxUiWindowPopup* scrolling_ = nullptr;
};

// The same screen without the popup: what filling the frame costs on this renderer.
void BM_FrameScreenAlone(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.closeScrolling();
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_FrameScreenAlone)->Unit(benchmark::kMillisecond);

void BM_FrameWindowPopup40Rows(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.showScrolling();
    for (auto _ : state) bench.frame();
    const eng::RenderQueue& queue = eng::Director::getInstance()->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.getQuadCount());
    state.counters["batches"] = static_cast<double>(queue.getBatches().size());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_FrameWindowPopup40Rows)->Unit(benchmark::kMillisecond);

// Building, showing (until shown) and closing a popup of 40 rows; after the first, the cache
// must not grow.
void BM_OpenWindowPopup40Rows(benchmark::State& state) {
    Bench& bench = Bench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless view or no built resources");
        return;
    }
    bench.closeScrolling();
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    CxUiWindowPopup* first = bench.open();
    for (int i = 0; i < 20; ++i) bench.frame();
    first->removeFromParent();
    bench.frame();
    const size_t before = cache->getTextureCount();
    for (auto _ : state) {
        CxUiWindowPopup* popup = bench.open();
        bench.frame();
        popup->removeFromParent();
        bench.frame();
    }
    state.counters["cache_textures_added"] = static_cast<double>(cache->getTextureCount() - before);
}
BENCHMARK(BM_OpenWindowPopup40Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
