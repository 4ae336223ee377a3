// The desktop bridge's clipboard and share report, wired to the framework and the share helper.
#include "game/app/share_desktop/helper_sns_desktop.h"

#include "framework/app/share/clipboard.h"
#include "game/app/share/helper_sns.h"
#include "platform/desktop/platform_bridge_desktop.h"

namespace CxHelperSnsDesktop {

void connect(ccx::CCxPlatformBridgeDesktop* bridge) {
    if (!bridge) return;
    bridge->setClipboardHook([](const std::string& text) { return ccx::CCxClipboard::setText(text); });
    bridge->setShareListener([](const ccx::CCxDesktopShareResult& result) {
        CxHelperSns::reportShare(result.messageKey, result.shownPath);
    });
}

}  // namespace CxHelperSnsDesktop
