// The stand-in of the gate splash.
#include "game/app/start/app_stand_ins.h"

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"

namespace CxAppStandIn {

eng::Layer* createGateSplash(float delay, float duration) {
    eng::Layer* layer = eng::Layer::create();
    layer->setName("gate_splash_stand_in");
    if (delay >= 0 && duration > 0) {
        layer->runAction(
            eng::Sequence::create(eng::DelayTime::create(delay + duration), eng::RemoveSelf::create()));
    }
    return layer;
}

}  // namespace CxAppStandIn
