// A frame of the board in mid-round, headless at 640 x 1024, while the computer players play their
// turns: a game of room 1 started through the rules, its board at turn 40 (four seats, the koma in
// flight of every take, put and discard, the standing stock, the human's hand list and icons, the
// swaying seats), between the round's background and the over decoration, in the match scene's
// order. The human seat drops its taken koma at once, so that the frames are the computer turns'.
// Each frame reads one pixel before it is presented, so the times include llvmpipe's drawing. The
// target is at most 4 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "bench/engine/alloc_counter.h"
#include "engine/base/random.h"
#include "engine/core/file_utils.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_device.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_item.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_back.h"

namespace {

using namespace eng;

constexpr uint32_t kRoom = 1;
constexpr float kFrame = 1.0f / 60.0f;
// The frames measured start at this turn, well inside the round.
constexpr size_t kFromStock = 144 - 40;

class Bench {
  public:
    static Bench& get() {
        static Bench bench;
        return bench;
    }
    bool ready() const { return ready_; }
    void frame() {
        Director::getInstance()->mainLoop();
        if (layer_->isHumanTurnOpen()) layer_->onTouchTakenKoma(nullptr);
    }
    /// Shows or hides the other pieces around the board.
    void showAround(bool back, bool decor) {
        back_->setVisible(back);
        decor_->setVisible(decor);
    }
    /// Koma left in the stock (the round has turns left while it is not 0).
    size_t stockLeft() const { return layer_->getRound() ? layer_->getRound()->getStock().size() : 180; }

  private:
    Bench() : decisions_(7) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::filesystem::path resources = MAHO_BENCH_RESOURCES_DIR;
        if (!std::filesystem::exists(resources / "ui_game.plist")) return;
        view_ = GLViewImpl::createHeadless("board-bench", Size(640, 1024));
        if (!view_) return;
        view_->retain();
        Director* director = Director::getInstance();
        director->setOpenGLView(view_);
        director->setAnimationInterval(kFrame);
        FileUtils::getInstance()->setDefaultResourceRootPath(resources.string());
        if (!ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100)) return;
        ccx::CCxNodeFactory::spriteframe("ui_game");
        for (const char* table : {"string/string.xml", "string/string_ui.xml", "string/string_room.xml"})
            ccx::CCxStringResource::ref()->load(table);
        CxMahoHandAnalyst::ref()->rebuildNames();
        CxGameEntity* progress = CxGameEntity::ref();
        progress->enabled_sound = 0;  // the frame's cost, not the mixer's
        progress->enabled_fast_game = 0;
        setRandomSeed(1);
        CxMahoRandom::seed(4242);

        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(kRoom);
        progress->getRoomRecord(kRoom)->lock_state = 1;
        progress->getWallet()->setItemOwn(kGameItemCoin, room->feeCoin);
        game_ = CxMahoGame::create();
        if (!game_->startGame(4, kRoom)) return;

        Scene* scene = Scene::create();
        const ccx::Color3B back = room->color;
        CxHelperFx::s_roomBackColor = Color3B(back.r, back.g, back.b);
        back_ = CxUiMahoBack::create();
        scene->addChild(back_, 1);
        decor_ = CxUiOverDecor::create();
        decor_->runActionSwayFrame(192, 5.0f, 144, 220);
        scene->addChild(decor_, 7);
        director->runWithScene(scene);
        director->mainLoop();
        layer_ = CxUiMahoLayer::create(game_.get());
        scene->addChild(layer_, 3);
        // As the match scene does every frame.
        scene->schedule([this](float dt) { layer_->updateTime(dt); }, "bench_clock");

        // Up to turn 40 without drawing (the scheduler and the actions, frame by frame).
        for (int frames = 0; frames < 60 * 300 && stockLeft() > kFromStock; ++frames) {
            director->getScheduler()->update(kFrame);
            director->getActionManager()->update(kFrame);
            if (layer_->isHumanTurnOpen()) layer_->onTouchTakenKoma(nullptr);
            AutoreleasePool::current().drain();
        }
        if (stockLeft() > kFromStock) return;
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                                               [this](EventCustom*) { sync(); });
        ready_ = true;
    }

    // Waits for the frame's drawing to finish, by reading one pixel of it.
    void sync() {
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(view_->getRenderDevice()->getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                             4);
        benchmark::DoNotOptimize(pixel);
    }

    CxMahoSeedSource::ScopedSequence decisions_;
    GLViewImpl* view_ = nullptr;
    RefPtr<CxMahoGame> game_;
    CxUiMahoLayer* layer_ = nullptr;  // children of the scene
    Node* back_ = nullptr;
    CxUiOverDecor* decor_ = nullptr;
    bool ready_ = false;
};

// range(0): 0 the board alone (on black), 1 with the background, 2 with the background and the over
// decoration (the match as it is drawn). Each run plays on from where the last one stopped.
void BM_BoardFrame(benchmark::State& state) {
    Bench& bench = Bench::get();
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
