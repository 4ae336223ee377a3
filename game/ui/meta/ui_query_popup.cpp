// The query popup: the answer buttons of each mode on a document popup.
#include "game/ui/meta/ui_query_popup.h"

#include "game/ui/meta/ui_template.h"

namespace {

const eng::Size kButtonSize{120, 110};
// The left caption goes with the first button of a row and the right one with the last, so
// captions stay at the outer ends; the middle button of the three has none.
const eng::Vec2 kCaptionLeft{-1.2f, 0};
const eng::Vec2 kCaptionRight{1.2f, 0};

}  // namespace

CxUiQueryPopup* CxUiQueryPopup::create() {
    return eng::createAutoreleased<CxUiQueryPopup>();
}

// The one callback serves the whole menu, so it has to tell the buttons apart by their tags. An
// unknown mode returns the style with its callback but no items.
CxUiWindowPopup::MenuStyle CxUiQueryPopup::getMenuStyle(int mode, eng::MenuItem::Callback callback) {
    MenuStyle menu(kButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    menu.callback = std::move(callback);
    // OK and yes share one tag, so a callback handles agreement the same way in each mode.
    const ButtonStyle ok(CxUiTag::kYes, kCxThemeColor, "gu_btn_icon_ok.png", "", eng::Vec2::ZERO, false);
    const ButtonStyle yes(CxUiTag::kYes, kCxThemeColor, "gu_btn_icon_ok.png", "query_btn_yes", kCaptionRight,
                          false);
    switch (mode) {
        case kModeOk:
            menu.items = {ok};
            break;
        case kModeYesNo:
            menu.items = {{CxUiTag::kNo, kCxThemeColor, "gu_btn_icon_close.png", "query_btn_cancel",
                           kCaptionLeft, false},
                          yes};
            break;
        case kModeNever:
            menu.items = {
                {kTagNever, kCxThemeColor, "gu_btn_icon_bad.png", "query_btn_never", kCaptionLeft, false},
                {CxUiTag::kNo, kCxThemeColor, "gu_btn_icon_close.png", "", eng::Vec2::ZERO, false},
                yes};
            break;
        default:
            break;
    }
    return menu;
}

void CxUiQueryPopup::makeView(int mode, const eng::Size& size, const std::string& documentPath,
                              const eng::ValueMap* valueMap, eng::MenuItem::Callback callback) {
    // The fallback captures this popup, so it is usable only while the popup lives.
    if (!callback) callback = [this](eng::Ref* sender) { onHideByButton(sender); };
    windowStyle.size = size;
    // The callback is moved away here and must not be used after this line.
    setMenuStyle(getMenuStyle(mode, std::move(callback)));
    setDocumentWithFile(documentPath, valueMap);
}
