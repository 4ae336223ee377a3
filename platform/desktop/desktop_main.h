// The desktop application's start hook: registers the desktop bridge before the application exists.
#pragma once

#include <functional>

#include "platform/desktop/platform_bridge_desktop.h"

/// The desktop counterpart of the phone's start hook.
namespace CxDesktopMain {

/// Writes a debug line tagged "main", registers the one desktop bridge (a static instance) in
/// `ccx::CCxPlatformAccess` with `quit` as its way to end the application, then runs
/// `createApplication` when one is given. Returns the bridge. Calling it again re-registers the
/// same bridge with the new callback.
ccx::CCxPlatformBridgeDesktop* startHook(std::function<void()> quit,
                                         const std::function<void()>& createApplication = {});

}  // namespace CxDesktopMain
