// The desktop start hook and the one desktop bridge.
#include "platform/desktop/desktop_main.h"

#include "engine/core/log.h"
#include "platform/common/platform_access.h"

namespace CxDesktopMain {

ccx::CCxPlatformBridgeDesktop* startHook(std::function<void()> quit,
                                         const std::function<void()>& createApplication) {
    // Kept for the whole process: the access may be asked for it until the very end.
    static ccx::CCxPlatformBridgeDesktop* const bridge = new ccx::CCxPlatformBridgeDesktop();
    eng::log(eng::LogLevel::kDebug, "main: desktop start hook, platform bridge registered");
    bridge->setQuitCallback(std::move(quit));
    ccx::CCxPlatformAccess::ref()->setBridge(bridge);
    if (createApplication) createApplication();
    return bridge;
}

}  // namespace CxDesktopMain
