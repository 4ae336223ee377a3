// The values of the dialog template.
#include "game/ui/meta/ui_template.h"

using ccx::CCxPopupView;

// Builds the dialogs' shared design records on the first call and returns the same pointer from
// then on. The static local makes that construction happen once even when threads race for it, and
// nothing here deletes the instance. The records are public and not const, so a change through the
// pointer reaches every later reader.
CxUiTemplate* CxUiTemplate::ref() {
    static CxUiTemplate* const instance = new CxUiTemplate();
    return instance;
}

CxUiTemplate::CxUiTemplate() {
    fullPopup.popupTag = CxUiTag::kPopup;
    fullPopup.backTag = CxUiTag::kBack;
    fullPopup.backZ = 1;
    fullPopup.backColor = eng::Color4B(0, 0, 0, 96);
    fullPopup.backActionMode = CCxPopupView::ActionMode::Fade;
    fullPopup.backActionDelay = 0.25f;
    fullPopup.frontTag = CxUiTag::kFront;
    fullPopup.frontZ = 2;
    fullPopup.frontActionMode = CCxPopupView::ActionMode::Move;  // from and to the right
    fullPopup.frontActionDelay = 0.2f;

    // Copied only once fullPopup is complete, so tags, z orders, modes and delays match; a field
    // set on fullPopup below this line would not carry over.
    viewPopup = fullPopup;
    viewPopup.backColor = eng::Color4B(0, 0, 0, 0);

    window.frame = {CxUiTag::kWindowFrame, 12, "gu_popup2_frame9.png", eng::Rect(40, 60, 80, 12),
                    eng::Color4B(kCxThemeColor, 255)};
    window.frame.fillCenter = false;  // the frame's centre is its opening, over the content
    window.inner = {CxUiTag::kInnerFrame, 10, "gu_popup2_inner_frame9.png", eng::Rect(5, 42, 150, 49),
                    eng::Color4B::WHITE};
    window.inner.opaqueArea = kInnerOpaqueArea;  // the paper: nothing below it shows
    window.titleForm = ccx::TypeForm(1537, eng::Vec2(0, -22), eng::Vec2(0.5f, 0.5f), 1.0f, 0);
    window.title.tag = CxUiTag::kTitle;
    window.title.z = 13;
    window.title.trueType = true;
    window.title.fontSize = 24;
    window.title.font = "fonts/mplus-1p-medium.ttf";
    window.title.color = eng::Color4B(255, 220, 240, 255);
    window.title.hAlign = 1;
    window.title.outlineWidth = 0;
    window.title.outlineColor = eng::Color4B(0, 0, 0, 255);
    window.margin = ccx::CCxMargin(42, 11, 5, 11);

    // Content at z 11 lies between the inner frame (10) and the outer frame (12), with title (13)
    // and menu (14) above.
    content = {CxUiTag::kContent, 11};
    menu = {7, CxUiTag::kMenu, 14};
}
