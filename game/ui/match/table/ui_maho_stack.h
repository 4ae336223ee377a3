// The stock pile: face-down koma thrown onto the table in rows, taken one by one during the deal,
// then stood up as a short vertical pile at the left that keeps its height until the stock runs low.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

class CxUiMahoKoma;

/// The views do not stand one for one for the koma of the stock: the pile shows 60 views while it
/// lies flat and 10 once it stands. The queue's front is the bottom, its back the top.
class CxUiMahoStack : public eng::Node {
  public:
    /// Timings at normal speed (seconds); a tenth of each with the fast-game setting on.
    static constexpr float kKomaDelay = 0.03f;
    static constexpr float kVerticalDelay = 0.04f;
    static constexpr float kFlightTime = 1.0f;
    static constexpr float kFastFactor = 0.1f;
    static constexpr int kZContainer = 2;
    /// Views per step of the flat pile (three rows of five) and the rise of each step.
    static constexpr int kViewsPerStep = 15;
    static constexpr float kStepRise = 12;
    /// The rise from view to view of the standing pile.
    static constexpr float kVerticalRise = 12;
    static constexpr const char* kStackSound = "sounds/se_koma_stack_00.mp3";
    static constexpr const char* kStandSound = "sounds/se_koma_stack_01.mp3";
    static constexpr float kSoundVolume = 0.6f;
    /// Tags of the actions a take restarts.
    static constexpr int kMoveActionTag = 0x53544B4D;
    static constexpr int kFadeActionTag = 0x53544B46;

    /// A stack whose timings follow the player's fast-game setting as it is now.
    static CxUiMahoStack* create();
    bool init() override;

    /// Throws `steps` steps of 15 face-down views of the room onto the table (`offset` moves the
    /// pile in the stack's space) with their clatter; the time the show takes.
    float createKomas(unsigned steps, const eng::Vec2& offset, int roomId);
    /// One step: three rows of five views thrown in from below the window.
    void addKomasStep(int step, const eng::Vec2& offset, int roomId);
    /// The k-th view from the top, or none.
    CxUiMahoKoma* getKomaFromTop(unsigned k) const;
    /// The top view leaves the queue and the scene (one per dealt koma).
    void takeKomaOnFlat();
    /// Stands the bottom `count` views up at `position` (a point of the world), 12 apart, and lets
    /// the others fly there and vanish; the time it takes.
    float transformVertical(unsigned count, const eng::Vec2& position);
    /// One take from the standing pile: the top view goes round to the bottom (the pile keeps its
    /// height) while `remaining` is at least the number of views, else it is removed.
    void takeKomaOnVertical(unsigned remaining, float duration);

    size_t getKomaCount() const { return komas_.size(); }
    const std::deque<CxUiMahoKoma*>& getKomas() const { return komas_; }
    eng::Node* getContainer() const { return container_; }
    float getKomaDelay() const { return komaDelay_; }
    float getVerticalDelay() const { return verticalDelay_; }
    float getFlightTime() const { return flightTime_; }

  private:
    std::deque<CxUiMahoKoma*> komas_;  // children of the container
    eng::Node* container_ = nullptr;   // a child
    float komaDelay_ = kKomaDelay;
    float verticalDelay_ = kVerticalDelay;
    float flightTime_ = kFlightTime;
};
