// The game's standard dialog: a framed window with a title, a content area (often a scroll view)
// and a row or column of buttons, on a popup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/menu/menu_item.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/popup_view.h"

namespace eng {
class Label;
class Menu;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace eng

/// A popup with the template window (tags: 12002 back layer, 12003 front node, 12004 content,
/// 12005 frame, 12006 inner frame, 12007 title, 12008 menu; buttons from 12009). The buttons work
/// only while the popup is fully shown: during the show and the hide they are disabled and grey.
///
/// Keys: Escape presses the close button (12009, else "no" 12011, else the menu style's close
/// tag; a lone OK button 12010 also counts as closing a notice), Return the default button (OK or
/// "yes", 12010) when there is one. Both show the press effect as a touch does.
class CxUiWindowPopup : public ccx::CCxPopupView {
  public:
    /// The window's look and place.
    struct WindowStyle {
        /// A full-screen popup with a dimmed back; false: a view popup covering its own rectangle.
        bool isFull = true;
        /// For a full popup: centred on the screen, `pos` being an offset from the centre.
        bool isCentered = true;
        /// Whether the frame images and the title are built.
        bool hasFrame = true;
        ccx::NodeFactory::BasePos basePos;
        eng::Vec2 pos;
        eng::Vec2 anchor;
        /// The content size of the window.
        eng::Size size{300, 300};
        ccx::CCxPopupView::ActionMode actionMode{ccx::CCxPopupView::ActionMode::Move};

        WindowStyle() = default;
        explicit WindowStyle(const eng::Size& contentSize) : size(contentSize) {}
        void init() { *this = WindowStyle(); }
    };

    /// One button position.
    struct ButtonStyle {
        int tag = -1;
        eng::Color3B color = eng::Color3B::WHITE;
        /// "gu_btn_back.png" from the full constructor; empty (a spacer) from `ButtonStyle(tag)`.
        std::string image;
        std::string icon;
        /// A text key; empty: no caption.
        std::string text;
        /// In half sizes from the button's centre.
        eng::Vec2 textPos;
        /// When false, the button cannot fire again for 1.5 s.
        bool repeatable = false;

        explicit ButtonStyle(int buttonTag) : tag(buttonTag) {}
        ButtonStyle(int buttonTag, const eng::Color3B& tint, std::string_view iconFrame,
                    std::string_view textKey, const eng::Vec2& captionPos, bool canRepeat)
            : tag(buttonTag),
              color(tint),
              image("gu_btn_back.png"),
              icon(iconFrame),
              text(textKey),
              textPos(captionPos),
              repeatable(canRepeat) {}
    };

    /// The buttons.
    struct MenuStyle {
        enum Placement : int { kRow = 0, kColumn = 1 };
        /// 0 and 1 packed at the start, 2 centred, 3 and 4 packed at the end, 5 spread.
        enum Alignment : int { kStart = 0, kStart2 = 1, kCenter = 2, kEnd = 3, kEnd2 = 4, kSpread = 5 };

        std::vector<ButtonStyle> items;
        /// Every button's callback except the close button's.
        eng::MenuItem::Callback callback;
        int placement = kRow;
        int alignment = kCenter;
        eng::Size buttonSize;
        /// The button with this tag hides the popup instead.
        int closeTag = -1;

        MenuStyle() = default;
        MenuStyle(const eng::Size& size, int placementKind, int alignmentKind, int close)
            : placement(placementKind), alignment(alignmentKind), buttonSize(size), closeTag(close) {}
    };

    static CxUiWindowPopup* create();
    bool init() override;

    void runShow() override;
    void runHide() override;
    void onActionShown() override;

    /// Builds the window and its buttons (nothing without a window style).
    virtual void buildNodes(const WindowStyle* windowStyle, const MenuStyle* menuStyle);
    /// The title's text (when there is a title).
    virtual void setTitle(std::string_view text);
    /// The callback of the menu's button with the tag.
    virtual void setButtonCallback(int tag, eng::MenuItem::Callback callback);
    virtual void setButtonEnabled(int tag, bool enabled);
    /// The caller's wish; the buttons are enabled only when it holds and the popup is shown.
    virtual void setMenuEnabled(bool enabled);
    virtual void setScrollBarAutoHide(bool autoHide);
    /// The content's scroll view (made on first call: the content rectangle's size at z 10), or
    /// none without a content node.
    virtual eng::ui::ScrollView* createScrollView();
    /// The scroll rules on the popup's own scroll view.
    virtual void setCommonScrollView();
    /// Bounce, bar and inertia only when the content is taller than the view; the bar in the
    /// house colour, kept visible unless auto-hide was asked for.
    virtual void setCommonScrollView(eng::ui::ScrollView* scrollView);
    virtual eng::ui::ScrollView* getScrollView() const { return scrollView_; }
    /// Content laid out downwards from y = 0 (negative y): the inner height becomes the given
    /// (negative) total, at least the view's, and every child at y <= 0 moves up by it.
    virtual void setInnerSizeAndRaiseChildren(float height);

    const eng::Rect& getWindowRect() const { return windowRect_; }
    const eng::Rect& getContentRect() const { return contentRect_; }
    const eng::Rect& getMenuRect() const { return menuRect_; }
    const eng::Size& getButtonSize() const { return buttonSize_; }
    eng::Node* getContentNode() const { return contentNode_; }
    eng::Menu* getMenu() const { return menu_; }
    eng::Label* getTitleLabel() const { return titleLabel_; }
    bool isMenuReady() const { return menuReady_; }

  protected:
    virtual void updateRects(const WindowStyle* windowStyle, const MenuStyle* menuStyle);
    virtual void buildWindow(const WindowStyle* windowStyle);
    virtual void buildMenu(const MenuStyle* menuStyle);
    virtual eng::MenuItem* buildButton(const ButtonStyle& buttonStyle, const eng::Vec2& position,
                                       const MenuStyle& menuStyle);
    virtual void updateMenuEnabled();
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;

  private:
    eng::MenuItem* menuButton(int tag) const;

    eng::Rect windowRect_;
    eng::Rect contentRect_;
    eng::Rect menuRect_;
    eng::Size buttonSize_;
    eng::Node* contentNode_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::Label* titleLabel_ = nullptr;
    eng::ui::ScrollView* scrollView_ = nullptr;
    bool menuEnabled_ = true;
    bool menuReady_ = true;
    bool scrollBarAutoHide_ = false;
    int closeTag_ = -1;
};
