// The dish at the left edge: the count of koma left in the stock and the trash button.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"

namespace eng {
class Label;
class Menu;
class Scale9Sprite;
}  // namespace eng

namespace ccx {
class CCxMenuItemSprite;
}  // namespace ccx

/// A vertical panel holding the remaining-count label below the trash button. Hidden until a round
/// starts; it slides in from the left edge then and out downwards at the round's end.
class CxUiMahoDish : public eng::Node {
  public:
    static constexpr int kTagTrash = 9000;
    enum Z : int { kZPanel = 0, kZLabel = 1, kZMenu = 2 };
    static constexpr const char* kPanelFrame = "gu_menu_panel2.png";
    static constexpr const char* kTrashIcon = "gu_btn_icon_trash.png";
    static constexpr float kLabelX = 55, kLabelY = -100;
    static constexpr float kLabelScale = 0.75f;
    static constexpr float kTrashX = 55, kTrashY = 85;
    /// The tag of the dish's slides.
    static constexpr int kMoveActionTag = 0x44495348;
    /// The menu's colour while disabled.
    static constexpr eng::Color3B kDisabledColor{160, 160, 160};

    static CxUiMahoDish* create();
    bool init() override;

    /// Placed 160 left of the active left edge, shown, it slides in after 2.5 f over 2 f (f = 1,
    /// 0.3 with fast game) to the left edge, 10 above the active centre; the count shows nothing.
    void onStartRound();
    /// Hides the count and slides down by 160 over 1.5 s.
    void onEndRound();
    /// The count shows n.
    void setKomaRemain(unsigned n);
    /// The trash button's menu on or off, white or grey.
    void setEnabled(bool enabled);

    eng::Scale9Sprite* getPanel() const { return panel_; }
    eng::Label* getRemainLabel() const { return remain_; }
    eng::Menu* getMenu() const { return menu_; }
    ccx::CCxMenuItemSprite* getTrashButton() const { return trash_; }

  private:
    // Children (owned by the node tree).
    eng::Scale9Sprite* panel_ = nullptr;
    eng::Label* remain_ = nullptr;
    eng::Menu* menu_ = nullptr;
    ccx::CCxMenuItemSprite* trash_ = nullptr;
};
