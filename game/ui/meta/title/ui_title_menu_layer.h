// The frame of the title: its panels and the six menu buttons around the map.
#pragma once

#include "engine/menu/menu_item.h"
#include "game/app/start/ui_common_layer.h"

namespace eng {
class Menu;
}  // namespace eng

/// The title's panels (the title plate at the top, the corners, the two bottom panels), the
/// menu (4000) of the record, help, settings, about, ranking and quit buttons, and the banner's
/// backing. The scene gives the buttons their actions (`setButtonCallback`).
class CxUiTitleMenuLayer : public CxUiCommonLayer {
  public:
    enum Tag : int {
        kTagMenu = 4000,
        kTagRecord = 4001,
        kTagHowto = 4002,
        kTagConfig = 4003,
        kTagAbout = 4004,
        kTagRanking = 4005,
        kTagQuit = 4006,
    };
    enum Z : int { kZPanel = 0, kZMenu = 2, kZAdBack = 3 };

    static CxUiTitleMenuLayer* create();
    bool init() override;

    /// Enables or disables the menu.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    eng::Menu* getMenu() const { return menu_; }
    /// The callback of a menu button; nothing for a tag not in the menu.
    void setButtonCallback(int tag, eng::MenuItem::Callback callback);

  private:
    void buildPanels();
    void buildButtons();

    eng::Menu* menu_ = nullptr;  // a child
};
