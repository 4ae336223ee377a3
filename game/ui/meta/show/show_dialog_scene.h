// The screen gallery's stage for dialogs: one popup over a plain backdrop, opened again by a touch
// or Return once it was closed.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/scene.h"

namespace ccx {
class CCxPopupView;
}  // namespace ccx

/// Shows the popup its builder makes (built but not yet added or shown) at z 10 with the
/// template's show animation. Closing it leaves the backdrop and a line saying how to open it
/// again; a touch anywhere, Return or Space does.
class CxUiShowDialogScene : public eng::Scene {
  public:
    using Builder = std::function<ccx::CCxPopupView*()>;
    static constexpr int kZBackdrop = 0;
    static constexpr int kZAgain = 1;
    static constexpr int kZPopup = 10;
    static constexpr int kTagPopup = 100;
    static constexpr int kTagAgain = 101;

    /// A scene of the page (the dialogs' sprite sheet loaded), or none when the builder gives no
    /// popup.
    static CxUiShowDialogScene* create(std::string title, Builder builder);

    /// Opens the popup (nothing while one is open).
    void openPopup();
    /// The popup while it is open, or none.
    ccx::CCxPopupView* getPopup() const;

    bool initWithPage(std::string title, Builder builder);

  private:
    void onPopupEvent(int code);

    std::string title_;
    Builder builder_;
};
