// A layer that takes touches: laid over a screen it blocks everything beneath it.
#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/touch.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace eng

namespace ccx {

/// Takes touches through a one-by-one listener registered at the view's place in the drawing
/// order (so nodes drawn above it, its own menus included, get touches first). With `wholeScreen`
/// it takes a touch anywhere, otherwise only inside its rectangle; with swallowing (the default)
/// a taken touch reaches nothing beneath. Invisible (or under an invisible ancestor) or with
/// `touchEnabled` off it takes none.
///
/// Keys: while its listener is on the view also hears the keyboard at the same place in the
/// drawing order, front-most first. With `setBlockKeys(true)` it keeps every key from the nodes
/// beneath while it would take touches (a cover during a transition, a popup); subclasses decide
/// per key through `onKeyPressed` and `onKeyReleased`.
class CCxTouchableView : public eng::Layer {
  public:
    /// A new view; its listener is off until `setTouchListener(true)`.
    static CCxTouchableView* create();
    bool init() override;
    ~CCxTouchableView() override;

    /// On: when there is no listener yet, registers one (with the current swallowing) with the
    /// view. Off: unregisters it. Leaving the scene switches it off for good.
    void setTouchListener(bool on);
    bool isTouchListenerOn() const { return touchListener_ != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    /// Whether the view and every ancestor are visible.
    bool isActualVisible() const;

    /// Keeps keys from the nodes beneath while the view takes touches.
    void setBlockKeys(bool block) { blockKeys_ = block; }
    bool isBlockKeys() const { return blockKeys_; }

    /// When false, no touch is taken.
    bool touchEnabled = true;
    /// When true, touches anywhere are taken; when false, only those inside the view's rectangle.
    bool wholeScreen = true;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    /// A key went down (up); true keeps it from every listener behind this view.
    virtual bool onKeyPressed(eng::KeyCode key);
    virtual bool onKeyReleased(eng::KeyCode key);

    void onExit() override;

  protected:
    /// Whether a touch at that world point would be taken (enabled, shown, inside when needed).
    bool takesTouchAt(const eng::Vec2& worldPoint) const;
    /// Whether the view takes input at all (enabled and shown).
    bool takesInput() const;

  private:
    eng::EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained while on
    eng::EventListenerKeyboard* keyListener_ = nullptr;         // retained while on
    bool swallowTouches_ = true;
    bool blockKeys_ = false;
};

}  // namespace ccx
