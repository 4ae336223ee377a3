// The screens' helpers that time sounds with their animations.
#pragma once

#include <string>

namespace eng {
class Action;
class Node;
}  // namespace eng

/// Helper functions shared by the screens.
namespace CxHelper {

/// After `delay` seconds of `node`'s time plays an effect through the audio manager (so the
/// effects switch and volume apply). Returns the action run on the node: stopping it, or the
/// node's cleanup, cancels the sound before it starts.
eng::Action* playEffectDelay(eng::Node* node, float delay, const std::string& path, bool loop, float volume);

/// After `delay` seconds plays the file on a voice of its own for `duration` seconds, then stops
/// it and detaches it. The voice is attached to `node` as a component meanwhile: when the node
/// leaves the scene the voice stops, and when the node is cleaned up or goes away first the voice
/// goes with it. Returns the action run on the node. As for the delayed effect, the audio
/// manager's effects switch and volume apply as they are when the sound starts: the voice's
/// volume is the effects volume x `volume`.
eng::Action* playEffectDelay(eng::Node* node, float delay, float duration, const std::string& path, bool loop,
                             float volume);

}  // namespace CxHelper
