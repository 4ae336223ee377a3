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

    // --- Screen changes and announcements -----------------------------------------------------

    /// The name of the gate splash's layer, for tools and tests that look for it.
    static constexpr const char* kGateSplashName = "gate_splash";
    /// The two leaves of the gate over the whole window. With delay >= 0 and duration > 0 they
    /// part a little after `delay`, pause and slide off the top and bottom edges, the opening sound
    /// plays at `delay` and the layer removes itself 2.1 x duration after it; otherwise they stay
    /// closed until the caller removes the layer (a still cover).
    static eng::Layer* showGateSplash(float delay, float duration);
    /// The sprite sheet of the gate splash (its base name, without ".plist").
    static const char* getGateSplashSheet();

    /// A short text (and an optional icon frame) on the deco frame, above the active centre: after
    /// the wait it calls `onShow` (when set) with the panel, plays `sound` (when not empty), opens
    /// in 0.4 s, drifts down for 4 s, closes in 0.4 s and removes itself. Adds 4.8 s to the wait.
    static ccx::CCxLabelFrame* createInstantPanel(const std::string& icon, const std::string& text,
                                                  const std::string& sound,
                                                  std::function<void(ccx::CCxLabelFrame*)> onShow,
                                                  float* wait);
    /// Plays a reward already added to the progress in the notification layer's status panel,
    /// then one level-up for every level it raised the player by (each 6.8 s more of wait). Does
    /// nothing without a notification layer; a null wait counts as a wait of 0.
    static void showRewardAndLevelUp(const CxMahoReward& reward, float* wait);
    /// The full-screen dimming with the "LV.n" instant panel, the jingle and the particles; it
    /// removes itself 5.2 s after the wait. Adds the panel's 4.8 s to the wait.
    static eng::LayerColor* createLevelUp(uint32_t level, float* wait);
    /// The full-screen banner of a room unlocked: the room's name on the deco frame, the caption,
    /// rising sparks and the sound (played at once); it removes itself after 7.2 s.
    static eng::LayerColor* createRoomUnlocked(uint32_t roomId);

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

    // --- Background ---------------------------------------------------------------------------

    /// The two slowly rising particle systems of the backdrops, in one node.
    static eng::Node* addBgParticle();
    /// 16 large, faint motes rising from below the window over 16 s, already run for 14 s.
    static eng::ParticleSystem* createBgParticleSlowRise1(const std::string& texture, bool additive,
                                                          const eng::Color4F& startColor,
                                                          const eng::Color4F& endColor);
    /// 20 small, brighter motes rising faster, over 8 s, already run for 14 s.
    static eng::ParticleSystem* createBgParticleSlowRise2(const std::string& texture, bool additive,
                                                          const eng::Color4F& startColor,
                                                          const eng::Color4F& endColor);

    /// For any node: hidden and transparent at once; after `delay` shown and faded in over
    /// `fadeIn`, held for `hold`, faded out over `fadeOut`, then removed when `removeAtEnd`.
    static eng::FiniteTimeAction* createActionFadeShowHide(float delay, float fadeIn, float hold,
                                                           float fadeOut, bool removeAtEnd);
};
