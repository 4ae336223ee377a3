// The phone build's start hook: the bridge is registered before the application object exists,
// so the application's launch notice already reaches the Java layer.
#include "platform/android/android_main.h"

#include "engine/core/log.h"
#include "platform/common/platform_access.h"

namespace CxAndroidMain {

CxPlatformBridgeJni* getBridge() {
    // Never destroyed: the access may still be asked for it while the process ends.
    static CxPlatformBridgeJni* const bridge = new CxPlatformBridgeJni();
    return bridge;
}

void startHook(const std::function<void()>& createApplication,
               ccx::CCxPlatformBridgeJni::ViewScaleSource viewScale) {
    eng::log(eng::LogLevel::kDebug, "main: start hook, platform bridge registered");
    ccx::CCxPlatformAccess::ref()->setBridge(getBridge());
    if (viewScale != nullptr) ccx::CCxPlatformBridgeJni::setViewScaleSource(viewScale);
    if (createApplication) createApplication();
}

}  // namespace CxAndroidMain
