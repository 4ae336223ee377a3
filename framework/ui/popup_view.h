// The modal popup: a full-screen touch layer with an animated back and front node.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/geometry.h"
#include "framework/ui/key_press.h"
#include "framework/ui/touchable_view.h"

namespace eng {
class MenuItem;
}  // namespace eng

namespace ccx {

/// Blocks the screen beneath it (touches and keys), holds up to two animated nodes (a dimming
/// back node and the front node that carries the dialog, each its direct child with a tag),
/// plays a show and a hide animation, reports its progress through one callback (0 show started,
/// 1 shown, 2 hide started, 3 hidden) and by default removes itself once hidden. Every animation
/// it starts carries the action tag 99999918. Each show starts from the nodes' resting style
/// (position, scale or opacity as their kind needs), captured the first time and after every
/// completed show, so a show during a show or a hide does not start from a half-animated state.
///
/// Keys: while the popup is in the scene and not hidden it keeps every key from the screen
/// beneath (when it covers the whole screen); `getKeyButton` names a menu item a key presses
/// (none here; the window popup names its close and default buttons).
class CCxPopupView : public CCxTouchableView {
  public:
    /// The tag of every animation the popup starts.
    static constexpr int kActionTag = 99999918;
    enum State : int { kInitial = 0, kShown = 1, kShowing = 2, kHidden = 3, kHiding = 4 };
    enum EventCode : int { kEventShowStarted = 0, kEventShown = 1, kEventHideStarted = 2, kEventHidden = 3 };

    /// How a node shows and hides: the kind in bits 0..15, the side a `Move` node comes from in
    /// bits 16..17 and the side it leaves to in bits 18..19 (4 + 65536 + 262144 = 327684: in from
    /// and out to the left).
    struct ActionMode {
        enum Kind : uint32_t { Plain = 1, Fade = 2, Pop = 3, Move = 4 };
        enum Direction : uint32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

        uint32_t value = 0;
        constexpr ActionMode() = default;
        constexpr ActionMode(uint32_t v) : value(v) {}  // NOLINT: a plain number is a mode
        constexpr ActionMode(Kind kind, Direction from, Direction to)
            : value(kind | (static_cast<uint32_t>(from) << 16) | (static_cast<uint32_t>(to) << 18)) {}
        constexpr uint32_t kind() const { return value & 0xFFFF; }
        constexpr uint32_t from() const { return (value >> 16) & 3; }
        constexpr uint32_t to() const { return (value >> 18) & 3; }
        constexpr bool operator==(const ActionMode&) const = default;
    };

    using EventCallback = std::function<void(CCxPopupView* sender, int code)>;

    /// A new popup; its touch listener is on at once (whole screen, swallowed).
    static CCxPopupView* create();
    bool init() override;

    void setBackNodeTag(int tag) { slots_[0].tag = tag; }
    void setFrontNodeTag(int tag) { slots_[1].tag = tag; }
    eng::Node* getBackNode() const { return getNode(0); }
    eng::Node* getFrontNode() const { return getNode(1); }
    /// 0 back, 1 front; none for another index, a tag of -1 or no child with the tag.
    eng::Node* getNode(int index) const;

    void setBackActionMode(ActionMode mode) { slots_[0].mode = mode; }
    void setBackActionMode(ActionMode mode, float delay);
    void setBackActionDelay(float delay) { slots_[0].delay = delay; }
    void setFrontActionMode(ActionMode mode) { slots_[1].mode = mode; }
    void setFrontActionMode(ActionMode mode, float delay);
    void setFrontActionDelay(float delay) { slots_[1].delay = delay; }
    ActionMode getBackActionMode() const { return slots_[0].mode; }
    ActionMode getFrontActionMode() const { return slots_[1].mode; }
    float getBackActionDelay() const { return slots_[0].delay; }
    float getFrontActionDelay() const { return slots_[1].delay; }

    virtual void setEventCallback(EventCallback callback);
    virtual void runShow();
    virtual void runHide();
    /// Both start the hide: one for a scheduled call, one for a menu item.
    virtual void onHideByTimer(float seconds);
    virtual void onHideByButton(eng::Ref* sender);
    virtual void onActionShown();
    virtual void onActionHidden();

    int getState() const { return state_; }
    /// When set, a touch that ends while the popup is shown starts the hide.
    bool hideOnTouchEnded = false;
    /// When set (the default), the popup removes itself from its parent once hidden.
    bool removeWhenHidden = true;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool onKeyPressed(eng::KeyCode key) override;
    bool onKeyReleased(eng::KeyCode key) override;

  protected:
    /// The menu item a key presses (none here).
    virtual eng::MenuItem* getKeyButton(eng::KeyCode key);

  private:
    struct Slot {
        int tag = -1;
        ActionMode mode;
        float delay = 0;
        bool styleStored = false;
        // Which resting fields hold a captured value (kept when the stored mark is cleared).
        bool positionKnown = false;
        bool scaleKnown = false;
        bool opacityKnown = false;
        bool knows(uint32_t kind) const;
        eng::Vec2 position;
        float scale = 1.0f;
        uint8_t opacity = 255;
    };

    void storeOriginalNodeStyle();
    void restoreOriginalNodeStyle();
    /// Starts the slot's show (hide) action; returns its delay, or -1 when there is no node.
    float startSlotAction(int index, bool show);
    void notify(int code);
    bool keysPass() const;

    Slot slots_[2];
    EventCallback eventCallback_;
    int state_ = kInitial;
    bool styleCapture_ = true;
    CCxKeyPress keyPress_;
};

}  // namespace ccx
