// The game's dialog template: the design records of its popups and windows, in the house style.
#pragma once

#include "framework/ui/ui_designer.h"

/// The house colour (a deep magenta) worn by frames, buttons and captions.
inline constexpr eng::Color3B kCxThemeColor{140, 0, 80};

/// Tags and z orders inside a dialog window.
namespace CxUiTag {
inline constexpr int kPopup = 12001;
inline constexpr int kBack = 12002;
inline constexpr int kFront = 12003;
inline constexpr int kContent = 12004;
inline constexpr int kWindowFrame = 12005;
inline constexpr int kInnerFrame = 12006;
inline constexpr int kTitle = 12007;
inline constexpr int kMenu = 12008;
/// The first (or only) button; the close button where a dialog has one.
inline constexpr int kButton = 12009;
/// "Yes" / OK.
inline constexpr int kYes = 12010;
/// "No".
inline constexpr int kNo = 12011;
}  // namespace CxUiTag

/// The design records of the game's dialogs, created on first use and kept until the process ends.
class CxUiTemplate {
  public:
    static CxUiTemplate* ref();

    /// A full-screen popup: a dimmed back layer fading in 0.25 s, the front moving in from the
    /// right in 0.2 s.
    ccx::CCxUiDesigner::DesignPopup fullPopup;
    /// The same without the dimming (a transparent back builds no back layer).
    ccx::CCxUiDesigner::DesignPopup viewPopup;
    /// The window frame, inner frame, title and the margins of the content inside the frame.
    ccx::CCxUiDesigner::DesignWindow window;
    ccx::CCxUiDesigner::DesignContent content;
    ccx::CCxUiDesigner::DesignMenu menu;

    /// The part of the inner frame's picture ("gu_popup2_inner_frame9.png", 170 x 106) that is all
    /// opaque paper: what lies below it in a window is not drawn.
    static constexpr eng::Rect kInnerOpaqueArea{2, 38, 159, 59};

  private:
    CxUiTemplate();
};
