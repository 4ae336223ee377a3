// The clock's per-frame update on the director's scheduler (kept here, beside the scheduler, so the
// clock's own library needs no scene graph).
#include "engine/scene/director.h"
#include "framework/app/clock/time_manager.h"

namespace ccx {

void CCxTimeManager::schedule() {
    // The clock lives until the process ends, so the scheduler may keep pointing at it.
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false,
                                                                 [this](float delta) { update(delta); });
}

}  // namespace ccx
