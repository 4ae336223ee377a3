// The bridge interface's out-of-line destructor, so its vtable lives in one object file.
#include "platform/common/platform_bridge.h"

namespace ccx {

CCxPlatformBridge::~CCxPlatformBridge() = default;

}  // namespace ccx
