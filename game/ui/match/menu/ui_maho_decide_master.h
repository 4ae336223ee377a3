// The draw of the first master: the four players' plates and the master icon hopping among them.
#pragma once

#include <functional>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

class CxMahoGame;
class CxUiMahoPlayer;

namespace eng {
class Sprite;
}  // namespace eng

/// A layer showing every player's plate around the active centre (seat 0 below, then left, top
/// and right) and the master icon visiting the seats in the order 3, 2, 1, 0, 3, ... until it
/// lands on the seat the game drew as master. The draw of the number of hops is for show (one
/// 48-bit draw); where it lands is the game's.
class CxUiMahoDecideMaster : public eng::Layer {
  public:
    static constexpr const char* kMasterIcon = "gu_icon_master.png";
    static constexpr const char* kHopSound = "sounds/se_decide_master.mp3";
    static constexpr float kPlateScale = 0.666f;
    /// The icon stands this far below a seat's plate.
    static constexpr float kIconDrop = 50;
    enum Z : int { kZPlate = 0, kZIcon = 1 };

    static CxUiMahoDecideMaster* create();
    bool init() override;

    /// Plates and hops; after t (2 s, 0.6 s with fast game) calls `onShown`, after 2t removes
    /// itself and then calls `onFinished`. Nothing for no game.
    void show(const CxMahoGame* game, std::function<void()> onShown, std::function<void()> onFinished);

    /// The offset of a seat's plate from the active centre.
    static eng::Vec2 getSeatOffset(unsigned seat);
    /// Hops the icon makes in all (r + 30, r the draw modulo 10).
    int getHopCount() const { return hops_; }
    /// The hop counter: master index + r + 29 at the start, one less after each hop.
    int getHopCounter() const { return counter_; }
    /// Seconds between hops: t over the counter's start.
    float getHopInterval() const { return interval_; }
    eng::Sprite* getIcon() const { return icon_; }
    CxUiMahoPlayer* getPlate(unsigned seat) const { return seat < 4 ? plates_[seat] : nullptr; }

  private:
    void hop();

    CxUiMahoPlayer* plates_[4] = {};  // children
    eng::Sprite* icon_ = nullptr;     // a child
    int hops_ = 0;
    int counter_ = 0;
    float interval_ = 0;
};
