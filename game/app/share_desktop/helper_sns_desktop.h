// The desktop side of sharing: the bridge's clipboard and its report of each share.
#pragma once

namespace ccx {
class CCxPlatformBridgeDesktop;
}

/// Connects the desktop bridge to the application.
namespace CxHelperSnsDesktop {

/// Gives the bridge the SDL clipboard for shared messages and passes what each share did on to
/// `CxHelperSns` (so the share's Result carries the notice for the screen). Call once the window
/// exists, on the main thread. Null does nothing.
void connect(ccx::CCxPlatformBridgeDesktop* bridge);

}  // namespace CxHelperSnsDesktop
