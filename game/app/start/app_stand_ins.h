// Stand-in for a start-up piece that is built later: the notification layer. It takes the place
// (and the name) the real piece will have, and shows nothing.
#pragma once

namespace eng {
class Layer;
}  // namespace eng

namespace CxAppStandIn {

/// In place of the notification layer (`CxUiNotificationLayer`): an empty layer named
/// "notification_layer_stand_in", installed as the engine's notification node as the real one
/// will be.
eng::Layer* createNotificationLayer();

}  // namespace CxAppStandIn
