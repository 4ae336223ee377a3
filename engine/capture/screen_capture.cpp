// Screen capture.
#include "engine/capture/screen_capture.h"

#include <algorithm>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"

namespace eng {
namespace {

// Keeps one queue of steps for the whole program and a listener for the after-draw event that
// exists only while steps wait. Adding a step registers the listener if needed; the event then
// empties the queue, drops the listener and runs the steps by order. A screen capture is such a
// step, and the file form wraps the image form.
struct Step {
    float order = 0.0f;
    std::function<void()> work;
};

struct StepsState {
    std::vector<Step> pending;
    RefPtr<EventListenerCustom> listener;
};

StepsState& steps() {
    static StepsState state;
    return state;
}

void runSteps() {
    StepsState& state = steps();
    std::vector<Step> now;
    // Taking the steps out first lets a running step add another: it lands in the emptied queue,
    // registers a new listener and waits for the next frame.
    now.swap(state.pending);
    if (state.listener) {
        // Nothing left for later frames: stop listening, so idle frames pay nothing.
        Director::getInstance()->getEventDispatcher()->removeEventListener(state.listener.get());
        state.listener.reset();
    }
    std::stable_sort(now.begin(), now.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    for (Step& step : now) step.work();
}

}  // namespace

void AfterDrawSteps::runAfterNextDraw(std::function<void()> step, float order) {
    // An empty function would throw when called, so it is never queued.
    if (!step) return;
    StepsState& state = steps();
    // A director reset drops every listener, and with ours the steps it was waiting to run:
    // they go like the rest of the scheduled work.
    if (state.listener && !state.listener->isRegistered()) {
        state.pending.clear();
        state.listener.reset();
    }
    state.pending.push_back(Step{order, std::move(step)});
    if (!state.listener) {
        state.listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            Director::EVENT_AFTER_DRAW, [](EventCustom*) { runSteps(); });
    }
}

size_t AfterDrawSteps::getPendingCount() {
    return steps().pending.size();
}

namespace utils {

Image* captureFrameNow() {
    // The cast gives null for a missing view as well as for one of another type, so both end as a
    // failed capture.
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    return view ? view->captureFrame() : nullptr;
}

void captureScreen(CaptureImageCallback afterCaptured) {
    if (!afterCaptured) return;
    AfterDrawSteps::runAfterNextDraw(
        [callback = std::move(afterCaptured)] {
            Image* image = captureFrameNow();
            callback(image != nullptr, image);
        },
        AfterDrawSteps::kLast);
}

void captureScreen(CaptureFileCallback afterCaptured, const std::string& filename) {
    // The path is settled at the time of the call, before the frame is drawn.
    const std::string path = FileUtils::isAbsolutePath(filename)
                                 ? filename
                                 : FileUtils::getInstance()->getWritablePath() + filename;
    captureScreen([callback = std::move(afterCaptured), path](bool succeeded, Image* image) {
        const bool saved = succeeded && image && image->saveToFile(path, true);
        if (!saved) log(LogLevel::kWarning, "screen capture not saved to %s", path.c_str());
        // The callback is optional here, unlike in the image form, and it gets the path even when
        // saving failed.
        if (callback) callback(saved, path);
    });
}

}  // namespace utils
}  // namespace eng
