// The stand-in of the notification layer.
#include "game/app/start/app_stand_ins.h"

#include "engine/scene/scene.h"

namespace CxAppStandIn {

eng::Layer* createNotificationLayer() {
    eng::Layer* layer = eng::Layer::create();
    layer->setName("notification_layer_stand_in");
    return layer;
}

}  // namespace CxAppStandIn
