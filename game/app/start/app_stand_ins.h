// The stand-in for a start-up piece that is built later: the gate splash. It takes the place (and
// the name) the real piece will have, and shows nothing.
#pragma once

namespace eng {
class Layer;
}  // namespace eng

namespace CxAppStandIn {

/// In place of the gate splash effect (`CxHelperFx::showGateSplash(delay, duration)`): an empty
/// layer named "gate_splash_stand_in". With a negative delay or a duration of 0 or less it stays
/// (the still cover); otherwise it removes itself after delay + duration seconds.
eng::Layer* createGateSplash(float delay, float duration);

}  // namespace CxAppStandIn
