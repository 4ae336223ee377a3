// bench_engine_memory: a busy page (sprites, labels, particles, a scroll view) drawn headless for
// many frames, reporting the resident memory after a short and after a long run and failing when
// it grew by more than a bound: a player's window runs for hours, so a steady page must stay flat.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/particle/particle_system.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_batch_node.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace {

using namespace eng;

constexpr const char* kUsage =
    "usage: bench_engine_memory [--early N] [--frames N] [--bound PERCENT] [--every N]\n"
    "  draws a busy page headless (SDL's offscreen driver; SDL_RENDER_DRIVER picks the renderer)\n"
    "  --early   frames before the first reading (600)\n"
    "  --frames  frames of the whole run, the second reading (20000)\n"
    "  --bound   the growth allowed between the readings, in percent of the first (10)\n"
    "  --every   also print the resident memory every N frames (0: never; 0)\n"
    "  exit status: 0 within the bound, 1 over it, 2 bad arguments, 3 no headless view\n";

// The defaults are repeated in the usage text above, so change both together.
struct Options {
    int early = 600;
    int frames = 20000;
    double bound = 10.0;
    int every = 0;
};

// Options come in pairs of name and value: a name without a value or an unknown name fails the
// parse. Text that is not a number reads as 0, which the final check refuses for --early.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--early") {
            options.early = std::atoi(value);
        } else if (arg == "--frames") {
            options.frames = std::atoi(value);
        } else if (arg == "--bound") {
            options.bound = std::atof(value);
        } else if (arg == "--every") {
            options.every = std::atoi(value);
        } else {
            return false;
        }
    }
    // The first reading must fall on a frame before the last one, or there would be no growth to
    // compare: 600 and 20000 pass, 600 and 600 do not.
    return options.early > 0 && options.frames > options.early && options.bound >= 0 && options.every >= 0;
}

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        // The colon must follow at once, so a field whose name merely begins the same does not
        // match. In a line such as "VmRSS:   5120 kB", atol skips the blanks after the colon and
        // stops at the unit, giving 5120.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return 0;
}

double mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

/// A 64 x 64 tile with a border and a soft centre, made in code so the bench needs no files.
Texture* tileTexture() {
    constexpr int kSize = 64;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rows lie one after another with four bytes a pixel: x 1, y 2 starts at byte (2 * 64
            // + 1) * 4 = 516.
            uint8_t* p = &rgba[static_cast<size_t>(y * kSize + x) * 4];
            const bool border = x < 4 || y < 4 || x >= kSize - 4 || y >= kSize - 4;
            // 31.5 is the middle of pixels 0 to 63, so d is near 0 at the centre and 1 at a radius
            // of 32. Inside the border it reaches about 1.2 in the corners; the min below keeps
            // red from dropping under 120 there, and blue stays near 163 at most, within a byte.
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            p[0] = border ? 255 : static_cast<uint8_t>(120 + 100 * (1 - std::min(1.0f, d)));
            p[1] = border ? 200 : 60;
            p[2] = border ? 230 : static_cast<uint8_t>(90 + 60 * d);
            p[3] = border ? 255 : 220;
        }
    }
    Image* image = Image::create();
    if (!image->initWithRawData(rgba.data(), rgba.size(), kSize, kSize)) return nullptr;
    return TextureCache::getInstance()->addImage(image, "bench_memory_tile");
}

void addSprites(Scene* scene, Texture* tile) {
    // Loose sprites, each with its own actions: moves, turns, tints and fades.
    for (int i = 0; i < 120; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        // Twelve columns 50 apart and ten rows 30 apart, filled from the top: sprite 25 is in
        // column 1, row 2, at x 90, y 900.
        const float x = 40.0f + static_cast<float>(i % 12) * 50.0f,
                    y = 960.0f - static_cast<float>(i / 12) * 30.0f;
        s->setPosition(x, y);
        s->setScale(0.5f);
        scene->addChild(s, 1);
        // The time of a turn goes from 1 to 3 s in steps of 0.5 with i % 5, so neighbours do not
        // turn in step.
        s->runAction(
            RepeatForever::create(RotateBy::create(1.0f + static_cast<float>(i % 5) * 0.5f, 360.0f)));
        // The two relative moves cancel out, so a sprite ends each round where it began and does
        // not wander off in a long run.
        s->runAction(RepeatForever::create(
            Sequence::create(EaseSineInOut::create(MoveBy::create(1.2f, Vec2(0, -40))),
                             EaseSineInOut::create(MoveBy::create(1.2f, Vec2(0, 40))), nullptr)));
        // A third of the sprites tint and a third fade; those with remainder 2 only turn and move.
        if (i % 3 == 0) {
            s->runAction(
                RepeatForever::create(Sequence::create(TintTo::create(0.7f, Color3B(255, 120, 120)),
                                                       TintTo::create(0.7f, Color3B::WHITE), nullptr)));
        } else if (i % 3 == 1) {
            s->runAction(RepeatForever::create(
                Sequence::create(FadeTo::create(0.9f, 80), FadeIn::create(0.9f), nullptr)));
        }
    }
    // A ring of one texture turning as a whole.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tile, 36);
    batch->setPosition(320, 560);
    scene->addChild(batch, 1);
    for (int i = 0; i < 36; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        // 36 sprites at 10 degrees each close the circle; sprite 9 stands at 90 degrees, straight
        // above the centre.
        const float a = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
        // Relative to the batch node, not the screen, so the single rotation on the batch below
        // carries the whole ring round.
        s->setPosition(140 * std::cos(a), 140 * std::sin(a));
        s->setScale(0.4f);
        batch->addChild(s);
    }
    batch->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
}

void addLabels(Scene* scene) {
    const char* lines[] = {"Busy page", "sprites, labels, particles", "and a scroll view", "日本語のラベル"};
    for (int i = 0; i < 4; ++i) {
        if (Label* l = Label::createWithSystemFont(lines[i], "", 22)) {
            l->setPosition(320, 1000 - static_cast<float>(i) * 26);
            scene->addChild(l, 5);
        }
    }
    // Text that changes every frame and every quarter second: its texture is made again each time.
    if (Label* counter = Label::createWithSystemFont("0", "", 30)) {
        counter->setPosition(120, 560);
        counter->setColor(Color3B(255, 255, 0));
        scene->addChild(counter, 5);
        // Shared with the callback, which keeps the count alive after this function has returned.
        auto frames = std::make_shared<long>(0);
        counter->schedule([counter, frames](float) { counter->setString(std::to_string(++*frames)); },
                          "count");
    }
    if (Label* clock = Label::createWithSystemFont("0.00 s", "", 26, Size(200, 0), TextHAlignment::kRight)) {
        clock->setPosition(520, 560);
        scene->addChild(clock, 5);
        auto seconds = std::make_shared<float>(0.0f);
        clock->schedule(
            [clock, seconds](float) {
                *seconds += 0.25f;
                char text[32];
                std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(*seconds));
                clock->setString(text);
            },
            0.25f, "clock");
    }
}

void addParticles(Scene* scene) {
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(200);
        system->setLife(1.6f);
        system->setLifeVar(0.4f);
        // At 120 particles a second living 1.6 s on average, about 192 are alive at once, just
        // under the 200 the system is created for. The load thus levels off after the first
        // seconds.
        system->setEmissionRate(120.0f);
        system->setPosition(140.0f + 180.0f * static_cast<float>(i), 420.0f);
        system->setPosVar(Vec2(20, 6));
        system->setAngle(90.0f);
        system->setAngleVar(30.0f);
        system->setSpeed(160.0f);
        system->setSpeedVar(40.0f);
        system->setGravity(Vec2(0, -120));
        system->setStartSize(20.0f);
        system->setEndSize(4.0f);
        system->setStartColor(Color4F(1.0f, 0.5f, 0.2f + 0.3f * static_cast<float>(i), 1.0f));
        system->setEndColor(Color4F(0.4f, 0.0f, 0.4f, 0.0f));
        // The middle system is additive and the outer two are not, so the page mixes blend modes.
        system->setBlendFunc(i % 2 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED);
        scene->addChild(system, 3);
    }
}

void addScrollView(Scene* scene) {
    constexpr int kRows = 60;
    constexpr float kRowHeight = 60.0f;
    ui::ScrollView* view = ui::ScrollView::create();
    view->setContentSize(Size(560, 340));
    view->setPosition(40, 30);
    // 60 rows of 60 make 3600 units of content behind a view 340 high, so only a few rows are in
    // sight at a time.
    view->setInnerContainerSize(Size(560, kRows * kRowHeight));
    view->setBounceEnabled(true);
    for (int i = 0; i < kRows; ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(540, kRowHeight - 6));
        // y grows upwards, so the first row gets the highest place: row 0 at 59 * 60 + 3 = 3543,
        // the last at 3. The 3 centres a row 54 high in its slot of 60.
        row->setPosition(10, static_cast<float>(kRows - 1 - i) * kRowHeight + 3);
        row->setBackGroundColor(i % 2 ? Color3B(60, 20, 50) : Color3B(90, 30, 70));
        ui::Button* button = ui::Button::create();
        button->setTitleText("Row " + std::to_string(i + 1));
        button->setTitleFontSize(24);
        button->setPosition(Vec2(270, (kRowHeight - 6) / 2));
        row->addChild(button);
        view->addChild(row);
    }
    scene->addChild(view, 2);
    // Back and forth, two seconds each way; the bar shows and fades as it goes.
    view->schedule(
        [view](float) {
            // The timer's 2.5 s is longer than a scroll's 2 s, so the view has come to rest near 0
            // or 100 percent by now and the halfway mark tells which end it is at.
            if (view->getScrolledPercentVertical() < 50.0f) {
                view->scrollToBottom(2.0f, true);
            } else {
                view->scrollToTop(2.0f, true);
            }
        },
        2.5f, "bench_scroll");
    // Starts the first pass at once instead of leaving the view still until the timer first fires.
    view->scrollToBottom(2.0f, true);
}

Scene* busyPage() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 10, 40, 255)), 0);
    // Without the tile the page still runs, only with no sprites and no ring, and the readings
    // then cover the rest.
    if (Texture* tile = tileTexture()) addSprites(scene, tile);
    addLabels(scene);
    addParticles(scene);
    addScrollView(scene);
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The final 0 leaves a driver already set in the environment as it is. This has to come before
    // the view is created, since SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GLViewImpl* view = GLViewImpl::createHeadless("engine-memory-bench", Size(640, 1024));
    if (!view) {
        std::fputs("bench_engine_memory: no headless view\n", stderr);
        return 3;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
    director->setAnimationInterval(1.0f / 60.0f);
    // A fixed seed makes the engine's random draws repeat from run to run, so that readings can be
    // compared.
    setRandomSeed(1);
    director->runWithScene(busyPage());
    const std::string driver = view->getRenderDevice()->getDriverName();

    long early = 0, peak = 0;
    const Uint64 start = SDL_GetTicks64();
    for (int frame = 1; frame <= options.frames; ++frame) {
        director->mainLoop();
        // Read after each frame, so the peak is the highest value between frames. Opening and
        // parsing the status file is part of the milliseconds a frame printed below.
        const long rss = statusKb("VmRSS");
        peak = std::max(peak, rss);
        // Taken after a warm-up, so that what the first frames load and grow is in the base and
        // does not count as growth.
        if (frame == options.early) early = rss;
        // The test for 0 comes first and keeps the remainder from dividing by zero when the
        // printing is off.
        if (options.every > 0 && frame % options.every == 0)
            std::printf("frame %6d: %8.1f MB\n", frame, mb(rss));
    }
    const double seconds = static_cast<double>(SDL_GetTicks64() - start) / 1000.0;
    const long late = statusKb("VmRSS");
    // The kernel's own peak also covers start-up and moments inside a frame, so it can lie above
    // the peak sampled in the loop.
    const long highWater = statusKb("VmHWM");
    // Belongs to the director, so it is used before destroyInstance() below; its counts are those
    // of the last frame drawn.
    const RenderQueue& queue = director->getRenderQueue();
    std::printf("renderer %s, %zu quads in %zu batches a frame, %.2f ms a frame\n", driver.c_str(),
                queue.getQuadCount(), queue.getBatches().size(), 1000.0 * seconds / options.frames);
    // From 80000 kB to 84000 kB is +5 %. Memory that shrank gives a negative figure, which is
    // within any bound.
    const double growth =
        early > 0 ? 100.0 * static_cast<double>(late - early) / static_cast<double>(early) : 0.0;
    std::printf(
        "resident after %d frames: %.1f MB, after %d frames: %.1f MB, peak %.1f MB (high-water %.1f MB)\n",
        options.early, mb(early), options.frames, mb(late), mb(peak), mb(highWater));
    // Growth is set to 0 when the early reading failed, so the reading itself must be checked too,
    // or an unreadable status file would pass.
    const bool within = early > 0 && growth <= options.bound;
    std::printf("growth %+.1f %% (bound %.1f %%): %s\n", growth, options.bound, within ? "ok" : "TOO MUCH");

    Director::destroyInstance();
    AutoreleasePool::current().drain();
    return within ? 0 : 1;
}
