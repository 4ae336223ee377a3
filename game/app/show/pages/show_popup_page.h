// The gallery's popup pages: a window popup over a screen that counts the taps it gets, with the
// popup's events and the button pressed as readouts.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "framework/ui/popup_view.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/ui/meta/ui_window_popup.h"

namespace eng {
class Label;
}  // namespace eng

/// Opens its window popup once the page is on screen. Beneath it lies a button as large as the
/// screen: a tap that reaches it counts ("below": "taps below: N") and, once the popup is gone,
/// opens it again. Readouts: "events" (the popup's event codes in order, "events: 0 1 2 3"),
/// "pressed" (the tag of the last button that fired a callback; the close button hides the popup
/// without one).
class CxShowPopupPage : public CxShowPageScene {
  public:
    /// What the page's popup is.
    struct Config {
        std::string caption;
        std::string title;
        /// The front node's show and hide.
        ccx::CCxPopupView::ActionMode mode{ccx::CCxPopupView::ActionMode::Move};
        eng::Size contentSize{420, 260};
        std::vector<CxUiWindowPopup::ButtonStyle> buttons;
        int closeTag = -1;
        /// Rows of a scroll view in the content (0: a note instead).
        int scrollRows = 0;
        /// The note inside the window.
        std::string note;
    };
    /// The name of the tag readout, the event readout and the counter of taps below.
    static constexpr const char* kEvents = "events";
    static constexpr const char* kPressed = "pressed";
    static constexpr const char* kBelow = "below";

    static CxShowPopupPage* create(Config config);
    using CxShowPageScene::init;
    bool init(Config config);
    void onEnter() override;

    /// Opens the popup (nothing while one is up).
    void openPopup();
    CxUiWindowPopup* getPopup() const { return popup_; }

  private:
    void onEvent(int code);
    void onButton(eng::Ref* sender);
    void onBelow();
    void fillContent(CxUiWindowPopup* popup);

    Config config_;
    CxUiWindowPopup* popup_ = nullptr;  // a child while it is up
    eng::Label* events_ = nullptr;      // children
    eng::Label* pressed_ = nullptr;
    eng::Label* below_ = nullptr;
    std::string eventText_;
    int taps_ = 0;
    bool opened_ = false;
};
