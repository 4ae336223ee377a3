// Whole-screen captures on the director's after-draw event.
#include "framework/app/share/screen_shot.h"

#include <sys/time.h>

#include <cstdio>

#include "engine/capture/screen_capture.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"

namespace ccx {
namespace {

struct CaptureState {
    eng::RefPtr<eng::EventListenerCustom> listener;  // the pending capture's, while one waits
    bool reading = false;                            // a capture is being read
};

CaptureState& captureState() {
    static CaptureState state;
    return state;
}

}  // namespace

CCxScreenShot* CCxScreenShot::m_pThisGlobal = nullptr;

CCxScreenShot* CCxScreenShot::ref() {
    if (!m_pThisGlobal) {
        m_pThisGlobal = new CCxScreenShot();
        m_pThisGlobal->init();
    }
    return m_pThisGlobal;
}

void CCxScreenShot::destroy() {
    if (m_pThisGlobal) m_pThisGlobal->release();
    m_pThisGlobal = nullptr;
}

std::string CCxScreenShot::getFileName(std::time_t seconds, long microseconds) {
    const long long tenths = static_cast<long long>(seconds % 10'000'000) * 10 + microseconds / 100'000;
    char name[48];
    std::snprintf(name, sizeof name, "cx_game_ss%08lld.png", tenths);
    return name;
}

std::string CCxScreenShot::getFileName() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return getFileName(now.tv_sec, static_cast<long>(now.tv_usec));
}

void CCxScreenShot::save() {
    eng::utils::captureScreen(
        [](bool succeeded, const std::string&) {
            if (!succeeded) eng::log(eng::LogLevel::kWarning, "Capture screen failed.");
        },
        getFileName());
}

bool CCxScreenShot::isCapturePending() {
    const CaptureState& state = captureState();
    // A director reset unregisters every listener, and a pending capture with them.
    return state.listener && state.listener->isRegistered();
}

void CCxScreenShot::captureScreen(Callback callback) {
    if (isCapturePending()) return;
    CaptureState& state = captureState();
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    state.listener = dispatcher->addCustomEventListener(
        eng::Director::EVENT_AFTER_DRAW, [callback = std::move(callback)](eng::EventCustom*) {
            CaptureState& now = captureState();
            // Once only: stop listening before the callback, which may ask for the next capture.
            eng::RefPtr<eng::EventListenerCustom> self = std::move(now.listener);
            if (self) eng::Director::getInstance()->getEventDispatcher()->removeEventListener(self.get());
            Callback deliver = callback;
            onCaptureScreen(deliver);
        });
}

void CCxScreenShot::onCaptureScreen(const Callback& callback) {
    CaptureState& state = captureState();
    if (state.reading) {
        if (callback) callback(false, nullptr);
        return;
    }
    state.reading = true;
    // The frame as the window shows it, rows from the top.
    eng::Image* image = eng::utils::captureFrameNow();
    if (callback) callback(image != nullptr, image);
    state.reading = false;
}

}  // namespace ccx
