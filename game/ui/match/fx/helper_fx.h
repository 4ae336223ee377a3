// The game's recurring show pieces: gate splash, instant panel, reward and level-up, room unlocked,
// declaration panels and icons, rings, the rolling glow, koma sounds and the background particles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "game/match/maho_reward.h"

namespace eng {
class FiniteTimeAction;
class Layer;
class LayerColor;
class Node;
class ParticleSystem;
class Scale9Sprite;
class Sprite;
}  // namespace eng

namespace ccx {
class CCxLabelFrame;
}  // namespace ccx

/// Static functions only, and one colour. Each function builds new nodes with their actions and
/// returns them unattached (the caller adds them), unless it says otherwise. Sounds are effects
/// through the audio manager, never looping.
///
/// The `wait` arguments point to the caller's float of seconds: the effect starts after the time
/// it holds and the function adds the time the effect takes, so that calls in a row play one after
/// another. A null pointer means no delay and nothing added.
class CxHelperFx {
  public:
    /// The back colour of the room being played: white until a match sets it. The match
    /// background and the euphoria icon's particles read it.
    static eng::Color3B s_roomBackColor;

    // --- Declarations -------------------------------------------------------------------------

    /// The small panel that rises in 1.5 s from below to the bottom left of the active area and
    /// stays until its owner removes it.
    static eng::Scale9Sprite* createDeclarePanel();
    /// A declare panel holding the euphoria icon at its centre.
    static eng::Scale9Sprite* createEuphoriaPanel();
    /// A declare panel holding the clausa icon at its centre.
    static eng::Scale9Sprite* createClausaPanel();
    /// The euphoria mark: it moves from `from` to `to` turning to the house colour in 1.5 s, then
    /// sends out particles (house colour to the room's back colour) and slowly glows to red.
    static eng::Sprite* createEuphoriaIcon(const eng::Vec2& from, const eng::Vec2& to);
    /// The clausa mark: it moves from `from` to `to` turning to the house colour in 1.5 s, then
    /// cools to blue in 8 s; a ring behind it pulses every 1.8 s from 1.6 s on, in its tint.
    static eng::Sprite* createClausaIcon(const eng::Vec2& from, const eng::Vec2& to);

    // --- Small effects ------------------------------------------------------------------------

    /// A ring that appears after `delay` at `startScale`, grows to the mean of the two scales in
    /// half the duration, then to `endScale` while fading out in the other half, and goes.
    static eng::Sprite* createRing(float delay, float duration, float startScale, float endScale);
    /// Two copies of a frame turning against each other and breathing, endlessly, centred on the
    /// node's origin (the glow behind a button).
    static eng::Node* createRollingEmit(const std::string& image);
    /// One koma knocked when taken: one of three knocks, drawn with the game's 48-bit random
    /// source, at full volume. Returns the file played.
    static const char* playSoundOfOneKomaTurn();
    /// One koma of the deal: one of three other knocks (the same draw), at a volume between 0.25
    /// and 0.5. Returns the file played.
    static const char* playSoundOfOneKomaAll();
};
