// engine-gallery: every engine feature on its own page, in a window or headless with a screenshot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/random.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/gallery/gallery_assets.h"
#include "engine/gallery/gallery_pages.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame_cache.h"

namespace {

// Runs one gallery page in a window or headless, and can stop after a set number of drawn frames
// and save the last one. Options go from the command line through parse to GalleryApp, whose
// launch step sets up the view, then the assets, then the scene, each needing the one before. When
// a frame limit is set, a listener called after each draw counts frames and ends the director. The
// exit status is 2 for bad arguments and 1 for a screenshot that could not be saved; otherwise it
// is what the run returned.
constexpr const char* kUsage =
    "usage: engine-gallery [--page N|NAME] [--headless] [--frames N] [--screenshot FILE.png]\n"
    "  --page        the page to open (0.."
    "11 or its name: sprites, nine-slice, labels, eases, jumps,\n"
    "                touch, capture, menus, scroll, clipping, particles, sounds); left and right keys\n"
    "                or the arrows change pages, Escape quits\n"
    "  --headless    no window: SDL's offscreen driver, time steps 1/60 s per frame\n"
    "  --frames N    quit after N frames\n"
    "  --screenshot  save the last frame as a PNG (with --frames)\n";

struct Options {
    int page = 0;
    bool headless = false;
    int frames = 0;
    std::string screenshot;
};

// Stops at the first argument it can't use. A value flag given last, such as a lone "--page", has
// no value to take, so it falls through to the final branch and is refused like an unknown one.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--page" && hasValue) {
            options.page = gallery::pageIndex(argv[++i]);
            if (options.page < 0) return false;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" are all refused.
            // That leaves 0 to mean "no limit".
            if (options.frames <= 0) return false;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else {
            return false;
        }
    }
    // The screenshot is taken on the last counted frame, so it needs a limit. Checking after the
    // loop lets the two flags come in either order.
    return options.screenshot.empty() || options.frames > 0;
}

class GalleryApp : public eng::Application {
  public:
    explicit GalleryApp(const Options& options) : options_(options) {}
    // Also runs when launching stopped before makeAssets, in which case assets_ is still
    // default-made.
    ~GalleryApp() override { gallery::removeAssets(assets_); }

    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::getInstance();
        eng::GLViewImpl* view = options_.headless
                                    ? eng::GLViewImpl::createHeadless("engine-gallery", eng::Size(640, 1024))
                                    : eng::GLViewImpl::create("engine-gallery");
        if (!view) return false;
        director->setOpenGLView(view);
        view->setDesignResolutionSize(640, 1024, eng::ResolutionPolicy::kShowAll);
        director->setAnimationInterval(1.0f / 60.0f);
        eng::setRandomSeed(7);  // the same pictures on every run
        assets_ = gallery::makeAssets();
        // The sheet's frames go into the cache before the page is built, so the page can find them
        // by name.
        if (!assets_.sheet.empty())
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets_.sheet);
        director->runWithScene(gallery::makePage(options_.page, assets_));
        if (options_.frames > 0) {
            director->getEventDispatcher()->addCustomEventListener(
                eng::Director::EVENT_AFTER_DRAW, [this, view](eng::EventCustom*) { afterDraw(view); });
        }
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }
    bool failed() const { return failed_; }

  private:
    void afterDraw(eng::GLViewImpl* view) {
        // With a limit of 3, the first two calls return here and the third goes on to capture and
        // quit.
        if (++drawn_ < options_.frames) return;
        if (!options_.screenshot.empty()) {
            eng::Image* frame = view->captureFrame();
            if (!frame || !frame->saveToFile(options_.screenshot, false)) {
                std::fprintf(stderr, "engine-gallery: screenshot not saved to %s\n",
                             options_.screenshot.c_str());
                // A listener has no return value to report through, so the failure is kept for
                // main to read after the run.
                failed_ = true;
            }
        }
        // Reached after a failed save too, so a run with a frame limit still ends.
        eng::Director::getInstance()->end();
    }

    Options options_;
    gallery::Assets assets_;
    int drawn_ = 0;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The inner block destroys the app, and with it removes the assets, before the pool is
    // drained. The sprite frames and the director go while the app still exists.
    int status = 0;
    {
        GalleryApp app(options);
        status = app.run();
        if (app.failed()) status = 1;
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::Director::destroyInstance();
    }
    eng::AutoreleasePool::current().drain();
    return status;
}
