// The bridge interface's out-of-line members, so its vtable lives in one object file.
#include "platform/common/platform_bridge.h"

namespace ccx {

CCxPlatformBridge::~CCxPlatformBridge() = default;

bool CCxPlatformBridge::hasService(CCxPlatformService) const {
    return true;
}

}  // namespace ccx
