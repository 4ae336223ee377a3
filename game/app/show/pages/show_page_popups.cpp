// Gallery pages of the popup's action modes ("popup_*") and of the window popup's button rows and
// scroll view ("window_*").
#include <string>
#include <utility>

#include "game/app/show/pages/show_popup_page.h"
#include "game/app/show/show_pages.h"
#include "game/ui/meta/ui_template.h"

namespace {

using Mode = ccx::CCxPopupView::ActionMode;
using Button = CxUiWindowPopup::ButtonStyle;

// Captions stand beside the buttons in a window, as the game's dialogs have them.
Button button(int tag, const char* icon, const char* caption = "", float side = 0) {
    // The side gives the caption's direction and 1.2 its distance: -1 gives an offset of (-1.2,
    // 0), 1 gives (1.2, 0), and 0 leaves it at zero for buttons without a caption.
    return Button(tag, kCxThemeColor, icon, caption, eng::Vec2(1.2f * side, 0), false);
}

// The tag the query dialog gives its "never" button.
constexpr int kTagNever = 12012;

// A window with a close button and an OK button whose front shows and hides in the mode.
CxShowPage modePage(const std::string& name, const std::string& title, const std::string& what, Mode mode) {
    // The builder keeps its own copies of the strings and the mode, because the arguments are gone
    // once the registration is made, while the page is built later. The name serves twice: "fade"
    // gives the page "popup_fade" and the caption "popup: fade" with the mode's number.
    return {"popup_" + name, "a window popup whose front " + what + " (the back fades)",
            [name, title, what, mode] {
                CxShowPopupPage::Config config;
                config.caption = "popup: " + name + " (mode " + std::to_string(mode.value) + ")";
                config.title = title;
                config.mode = mode;
                config.buttons = {button(CxUiTag::kButton, "gu_btn_icon_close.png"),
                                  button(CxUiTag::kYes, "gu_btn_icon_ok.png", "game_btn_ok", 1)};
                // Repeats the tag of the close button above; the two have to change together.
                config.closeTag = CxUiTag::kButton;
                config.note = "The front " + what + ".";
                // The config is made afresh on each call, so it can be moved into the page.
                return static_cast<eng::Scene*>(CxShowPopupPage::create(std::move(config)));
            }};
}

const CxShowPageRegistration kPlain{modePage("plain", "Plain", "appears at once", Mode(Mode::Plain))};
const CxShowPageRegistration kFade{modePage("fade", "Fade", "fades in and out", Mode(Mode::Fade))};
const CxShowPageRegistration kPop{modePage("pop", "Pop", "pops up past its size and back", Mode(Mode::Pop))};
// The move modes take two directions besides the kind. Each of these pages gives the same one
// twice, so the front leaves by the side it came from.
const CxShowPageRegistration kMove{modePage("move", "Move", "moves in from the right and out to the right",
                                            Mode(Mode::Move, Mode::Right, Mode::Right))};
const CxShowPageRegistration kMoveLeft{modePage("move_left", "Move left",
                                                "moves in from the left and out to the left",
                                                Mode(Mode::Move, Mode::Left, Mode::Left))};
const CxShowPageRegistration kMoveUp{modePage("move_up", "Move up", "moves in from above and out upwards",
                                              Mode(Mode::Move, Mode::Up, Mode::Up))};
const CxShowPageRegistration kMoveDown{modePage("move_down", "Move down",
                                                "moves in from below and out downwards",
                                                Mode(Mode::Move, Mode::Down, Mode::Down))};

CxShowPage windowPage(const std::string& name, const std::string& description,
                      CxShowPopupPage::Config config) {
    // Set before the lambda copies the config, so the caption is part of what it keeps. The
    // functions below therefore leave the caption alone: "2" becomes the caption "window: 2" and
    // the page name "window_2".
    config.caption = "window: " + name;
    // The captured config is passed as a copy, not moved, so that the page can be built again with
    // the same contents.
    return {"window_" + name, description,
            [config] { return static_cast<eng::Scene*>(CxShowPopupPage::create(config)); }};
}

CxShowPopupPage::Config oneButton() {
    CxShowPopupPage::Config config;
    config.title = "Notice";
    config.buttons = {button(CxUiTag::kButton, "gu_btn_icon_close.png")};
    config.closeTag = CxUiTag::kButton;
    // The tag numbers in these notes are plain text and do not follow a change of the constants.
    config.note = "One close button (12009); Escape presses it.";
    return config;
}

CxShowPopupPage::Config twoButtons() {
    CxShowPopupPage::Config config;
    config.title = "Question";
    // With sides -1 and 1 the captions go to the outer sides of the pair, away from each other. No
    // closeTag is set here, so the config's default stands.
    config.buttons = {button(CxUiTag::kNo, "gu_btn_icon_close.png", "query_btn_cancel", -1),
                      button(CxUiTag::kYes, "gu_btn_icon_ok.png", "query_btn_yes", 1)};
    config.note = "Cancel (12011) and yes (12010): Escape presses cancel, Return yes.";
    return config;
}

CxShowPopupPage::Config threeButtons() {
    CxShowPopupPage::Config config;
    config.title = "Review";
    // Only this window and the scrolling one set a content size; the others keep the config's
    // default.
    config.contentSize = eng::Size(480, 260);
    config.buttons = {button(kTagNever, "gu_btn_icon_bad.png", "query_btn_never", -1),
                      button(CxUiTag::kNo, "gu_btn_icon_close.png"),
                      button(CxUiTag::kYes, "gu_btn_icon_ok.png", "query_btn_yes", 1)};
    config.note = "Never (12012), later (12011) and yes (12010), as the review question has them.";
    return config;
}

CxShowPopupPage::Config scrolling() {
    CxShowPopupPage::Config config;
    config.title = "Records";
    config.contentSize = eng::Size(500, 480);
    config.buttons = {button(CxUiTag::kButton, "gu_btn_icon_close.png")};
    config.closeTag = CxUiTag::kButton;
    // The rows are asked for by number alone; there is no note on this page, so the description in
    // its registration is what explains it.
    config.scrollRows = 40;
    return config;
}

// The config is put together once, when this object is initialised, and lives on in the page's
// builder; later openings start from that same config.
const CxShowPageRegistration kWindow1{windowPage("1", "a window popup with one button (close)", oneButton())};
const CxShowPageRegistration kWindow2{
    windowPage("2", "a window popup with two buttons (cancel, yes)", twoButtons())};
const CxShowPageRegistration kWindow3{
    windowPage("3", "a window popup with three buttons (never, later, yes)", threeButtons())};
const CxShowPageRegistration kWindowScroll{
    windowPage("scroll", "a window popup with a scroll view of 40 rows and its bar", scrolling())};

}  // namespace
