// The gallery's dialog pages: one of the game's own dialogs (a document popup, a query, the
// records, the settings) over a screen that counts the taps it gets, opened again once closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/ui/popup_view.h"
#include "game/app/show/pages/show_page_scene.h"

namespace eng {
class Label;
}  // namespace eng

/// Opens the popup its builder makes (built, not yet added or shown) once the page is on screen.
/// Beneath lies a button as large as the screen: a tap that reaches it counts ("below") and, once
/// the popup is gone, opens it again; so do Return and Space. Readouts: "events" (the popup's
/// event codes in order) and "below".
class CxShowDialogPage : public CxShowPageScene {
  public:
    using Builder = std::function<ccx::CCxPopupView*()>;
    static constexpr const char* kEvents = "events";
    static constexpr const char* kBelow = "below";

    static CxShowDialogPage* create(std::string_view caption, Builder builder);
    using CxShowPageScene::init;
    bool init(std::string_view caption, Builder builder);
    void onEnter() override;

    /// Opens the popup (nothing while one is up).
    void openPopup();
    ccx::CCxPopupView* getPopup() const { return popup_; }

  private:
    void onEvent(int code);
    void onBelow();

    Builder builder_;
    ccx::CCxPopupView* popup_ = nullptr;  // a child while it is up
    eng::Label* events_ = nullptr;        // children
    eng::Label* below_ = nullptr;
    std::string eventText_;
    int taps_ = 0;
    bool opened_ = false;
};
