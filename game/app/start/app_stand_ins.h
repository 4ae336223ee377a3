// Stand-ins for two start-up pieces that are built later: the notification layer and the gate
// splash. Each takes the place (and the name) the real piece will have, and shows nothing.
#pragma once

namespace eng {
class Layer;
}  // namespace eng

namespace CxAppStandIn {

/// In place of the notification layer (`CxUiNotificationLayer`): an empty layer named
/// "notification_layer_stand_in", installed as the engine's notification node as the real one
/// will be.
eng::Layer* createNotificationLayer();

/// In place of the gate splash effect (`CxHelperFx::showGateSplash(delay, duration)`): an empty
/// layer named "gate_splash_stand_in". With a negative delay or a duration of 0 or less it stays
/// (the still cover); otherwise it removes itself after delay + duration seconds.
eng::Layer* createGateSplash(float delay, float duration);

}  // namespace CxAppStandIn
