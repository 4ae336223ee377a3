// The query popup: a document with one, two or three answer buttons.
#pragma once

#include <string>

#include "engine/core/value.h"
#include "game/ui/meta/ui_doc_view_popup.h"

/// Every yes/no question of the screens. Escape answers "no" (12011), or OK (12010) where that
/// is the only button; Return answers "yes" / OK (12010).
class CxUiQueryPopup : public CxUiDocViewPopup {
  public:
    /// The buttons: 0 OK; 1 cancel and yes; 2 never, close and yes.
    enum QueryMode : int { kModeOk = 0, kModeYesNo = 1, kModeNever = 2 };
    /// "Never ask again".
    static constexpr int kTagNever = 12012;

    static CxUiQueryPopup* create();

    /// Shows the document at `size` with the buttons of the mode, every button calling
    /// `callback` (an unknown mode gives no buttons). Without a callback every button hides the
    /// popup, so that a question always has a way out; openers set their own per button.
    void makeView(int mode, const eng::Size& size, const std::string& documentPath,
                  const eng::ValueMap* valueMap, eng::MenuItem::Callback callback);
    /// The buttons of a mode, in row order.
    static MenuStyle getMenuStyle(int mode, eng::MenuItem::Callback callback);
};
