// The menu item behind every button of the game: one image, a press effect and a lock-out.
#pragma once

#include "engine/menu/menu_item.h"

namespace eng {
class FiniteTimeAction;
}  // namespace eng

namespace ccx {

/// A sprite menu item with one (normal) image. Pressed, it plays an effect on itself, on its
/// image or on a tagged child: zoom, tint, fixed (none) or custom actions; released, it plays the
/// way back. The effect always starts from the values the target had when the first press began,
/// so a press during the way back aims at the same pressed state. Disabled it multiplies the
/// disabled colour into what it shows (cascaded to the image). With a repeat period it cannot
/// fire again until that long after it fired.
class CCxMenuItemSprite : public eng::MenuItemSprite {
  public:
    /// The tag of the press-effect actions.
    static constexpr int kEffectActionTag = 0x1FFFFFFE;
    /// The action node tag standing for the item's normal image.
    static constexpr int kNormalImageTag = 0x1FFFFFFD;
    /// Effect modes (not the node factory's `bnmode` numbering).
    enum EffectMode : int { kFixed = 0, kZoom = 1, kTint = 2, kCustom = 3 };

    static CCxMenuItemSprite* create(eng::Node* normalImage);
    static CCxMenuItemSprite* create(eng::Node* normalImage, Callback callback);
    using eng::MenuItemSprite::initWithNormalSprite;
    /// The image as normal image, colour and opacity cascading on, the image's content size.
    bool initWithNormalSprite(eng::Node* normalImage, Callback callback);
    ~CCxMenuItemSprite() override;

    /// Seconds after firing during which the item does not fire again (0: no lock-out).
    void setRepeatPeriod(float seconds) { repeatPeriod_ = seconds; }
    float getRepeatPeriod() const { return repeatPeriod_; }
    /// False during the lock-out.
    bool isReady() const { return ready_; }
    /// -1 the item, kNormalImageTag its image, another tag the child with that tag.
    void setActionNodeTag(int tag) { actionNodeTag_ = tag; }
    int getActionNodeTag() const { return actionNodeTag_; }

    void setFixedMode();
    void setZoomMode(float duration, float factor);
    void setTintMode(float duration, const eng::Color3B& color);
    /// Runs copies of the actions on press and release (retained here).
    void setCustomMode(eng::FiniteTimeAction* pressed, eng::FiniteTimeAction* released);
    int getEffectMode() const { return effectMode_; }
    float getEffectDuration() const { return effectDuration_; }
    float getZoomFactor() const { return zoomFactor_; }
    const eng::Color3B& getTintColor() const { return tintColor_; }

    /// Multiplied into the displayed colour while disabled.
    void setDisabledColor(const eng::Color3B& color) { disabledColor_ = color; }
    const eng::Color3B& getDisabledColor() const { return disabledColor_; }

    /// The node the effect acts on.
    eng::Node* getEffectTarget();

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    eng::Color3B computeDisplayedColor(const eng::Color3B& inherited) const override;

  private:
    void runEffect(eng::Node* target, eng::Action* action);

    float repeatPeriod_ = 0;
    eng::Color3B disabledColor_ = eng::Color3B::GRAY;
    bool ready_ = true;
    int effectMode_ = kZoom;
    int actionNodeTag_ = -1;
    float effectDuration_ = 0.1f;
    float zoomFactor_ = 1.2f;
    float restingScale_ = 1.0f;
    eng::Color3B tintColor_ = eng::Color3B::WHITE;
    eng::Color3B restingColor_ = eng::Color3B::WHITE;
    eng::FiniteTimeAction* pressedAction_ = nullptr;   // retained
    eng::FiniteTimeAction* releasedAction_ = nullptr;  // retained
};

}  // namespace ccx
