// The window popup: its rectangles, window, buttons, scroll view and keys.
#include "game/ui/meta/ui_window_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_helpers.h"
#include "framework/ui/ui_designer.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Builds a framed dialog from two style records and keeps its buttons in step with the popup's
// animation. buildNodes comes first: it computes the rectangles, has the designer create the
// nodes, finds them again by tag and fills the menu. Title, button and scroll view calls rely on
// the pointers it stores and do nothing while these are null. Two flags, the caller's wish and the
// popup's readiness, together decide whether the menu reacts. Key presses are mapped to the same
// menu buttons by tag.
const eng::Color3B kMenuDisabledColor{160, 160, 160};
const eng::Color3B kScrollBarColor{154, 0, 112};

}  // namespace

CxUiWindowPopup* CxUiWindowPopup::create() {
    return eng::createAutoreleased<CxUiWindowPopup>();
}

bool CxUiWindowPopup::init() {
    return ccx::CCxPopupView::init();
}

// menuReady_ starts out true, so it has to be cleared here; the menu then stays grey until
// onActionShown sets the flag again.
void CxUiWindowPopup::runShow() {
    ccx::CCxPopupView::runShow();
    menuReady_ = false;
    updateMenuEnabled();
}

void CxUiWindowPopup::runHide() {
    ccx::CCxPopupView::runHide();
    menuReady_ = false;
    updateMenuEnabled();
}

void CxUiWindowPopup::onActionShown() {
    ccx::CCxPopupView::onActionShown();
    menuReady_ = true;
    updateMenuEnabled();
}

// The order matters: buildWindow reads the rectangles, the tag lookups need the nodes it creates,
// and buildMenu needs both menu_ and buttonSize_.
void CxUiWindowPopup::buildNodes(const WindowStyle* windowStyle, const MenuStyle* menuStyle) {
    if (!windowStyle) return;
    updateRects(windowStyle, menuStyle);
    buildWindow(windowStyle);
    contentNode_ = ccx::Node_find(this, CxUiTag::kContent);
    menu_ = ccx::Node_findT<eng::Menu>(this, CxUiTag::kMenu);
    titleLabel_ = ccx::Node_findT<eng::Label>(this, CxUiTag::kTitle);
    buildMenu(menuStyle);
}

// Only a row takes height from the window. For 300 x 200 content and buttons 50 high, the strip is
// 50: the content starts 50 above the bottom margin and the window is 250 high plus margins. A
// column leaves the strip, and so menuRect_'s height, at 0.
void CxUiWindowPopup::updateRects(const WindowStyle* windowStyle, const MenuStyle* menuStyle) {
    if (!windowStyle) return;
    const ccx::CCxMargin& m = CxUiTemplate::ref()->window.margin;
    const float w = windowStyle->size.width;
    const float h = windowStyle->size.height;
    buttonSize_ = eng::Size::ZERO;
    float strip = 0;
    if (menuStyle) {
        buttonSize_ = menuStyle->buttonSize;
        strip = menuStyle->placement == MenuStyle::kRow ? buttonSize_.height : 0;
    }
    contentRect_ = eng::Rect(m.left, m.bottom + strip, w, h);
    menuRect_ = eng::Rect(m.left, m.bottom, w, strip);
    windowRect_ = eng::Rect(0, 0, w + m.left + m.right, h + strip + m.top + m.bottom);
}

void CxUiWindowPopup::buildWindow(const WindowStyle* windowStyle) {
    if (!windowStyle) return;
    ccx::TypeForm form(windowStyle->basePos, windowStyle->pos, windowStyle->anchor, 1.0f, 0,
                       windowRect_.size);
    if (windowStyle->isFull && windowStyle->isCentered) {
        form.basePos = ccx::NodeFactory::BasePos(ccx::NodeFactory::Center, ccx::NodeFactory::Center);
        // The base point is now the screen's centre, so half the window is taken off to centre it:
        // a 300 x 200 window with pos (0, 0) gets (-150, -100).
        form.pos = form.pos - eng::Vec2(windowRect_.size.width / 2, windowRect_.size.height / 2);
    }
    if (windowStyle->isFull) {
        CxUiDesigner::buildFullPopup(this, form, windowStyle->actionMode);
    } else {
        CxUiDesigner::buildViewPopup(this, form, windowStyle->actionMode);
    }
    eng::Node* front = getFrontNode();
    // A window that pops grows from its middle and shrinks into it: its front node turns about
    // its centre, where the window stays (otherwise it would grow out of its lower-left corner).
    if (front && windowStyle->actionMode.kind() == ccx::CCxPopupView::ActionMode::Pop) {
        const eng::Size size = front->getContentSize();
        const eng::Vec2 anchor = front->getAnchorPoint();
        front->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Moving the anchor alone would shift the window, so the position makes up for it: from
        // anchor (0, 0), a 300 x 200 front node moves by (150, 100) and looks unmoved.
        front->setPosition(front->getPosition() +
                           eng::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
    }
    CxUiDesigner::createWindow1(front, windowRect_, contentRect_, menuRect_, windowStyle->hasFrame);
}

void CxUiWindowPopup::buildMenu(const MenuStyle* menuStyle) {
    if (!menuStyle || !menu_ || menuStyle->items.empty()) return;
    // Kept for getKeyButton, which runs long after the style record may be gone.
    closeTag_ = menuStyle->closeTag;
    const auto n = static_cast<float>(menuStyle->items.size());
    const float w = buttonSize_.width;
    const float h = buttonSize_.height;
    const float cw = contentRect_.size.width;
    const float ch = contentRect_.size.height;
    float startX = 0, startY = 0, stepX = 0, stepY = 0;
    // Each button is centred in an equal share of the content: three buttons 80 wide in 300 have a
    // pitch of 100 and start at x = 10, 110 and 210.
    if (menuStyle->alignment == MenuStyle::kSpread) {
        const float pitchX = cw / n;
        const float pitchY = ch / n;
        startX = (pitchX - w) / 2;
        startY = (pitchY - h) / 2;
        stepX = pitchX;
        stepY = pitchY;
    } else {
        // The factor f says how much of the free space goes before the first button. Two buttons
        // 80 wide in 300 leave 140, so a row starts at 0, 70 or 140. Spacers count in n and so
        // take up room as well.
        const int a = menuStyle->alignment;
        const float f = (a == MenuStyle::kEnd || a == MenuStyle::kEnd2) ? 1.0f
                        : a == MenuStyle::kCenter                       ? 0.5f
                                                                        : 0.0f;
        startX = f * (cw - w * n);
        startY = f * (ch - h * n);
        stepX = w;
        stepY = w;  // columns step by the button's width too
    }
    for (size_t i = 0; i < menuStyle->items.size(); ++i) {
        const ButtonStyle& item = menuStyle->items[i];
        const float k = static_cast<float>(i);
        eng::Vec2 position;
        if (menuStyle->placement == MenuStyle::kRow) {
            position = eng::Vec2(startX + k * stepX, 0);
        } else if (menuStyle->placement == MenuStyle::kColumn) {
            // A column stands one button width to the left of the menu's origin, outside the
            // content's width.
            position = eng::Vec2(-w, startY + k * stepY);
        }
        if (item.image.empty()) continue;  // a spacer keeps its place
        if (eng::MenuItem* button = buildButton(item, position, *menuStyle))
            menu_->addChild(button, 0, item.tag);
    }
    updateMenuEnabled();
}

eng::MenuItem* CxUiWindowPopup::buildButton(const ButtonStyle& style, const eng::Vec2& position,
                                            const MenuStyle& menuStyle) {
    // The position is the button's lower-left corner, while the designer is given its centre.
    const eng::Vec2 centre = position + eng::Vec2(buttonSize_.width / 2, buttonSize_.height / 2);
    ccx::CCxMenuItemSprite* button =
        CxUiDesigner::createButton(ccx::NodeFactory::BasePos(), centre, style.image, style.color, style.icon,
                                   style.text, eng::Color3B::WHITE, style.textPos, style.repeatable);
    if (!button) return nullptr;
    if (style.tag == menuStyle.closeTag) {
        // The close button ignores the style's shared callback. The lambda holds a bare pointer to
        // the popup, so the button must not outlive it.
        button->setCallback([this](eng::Ref* sender) { onHideByButton(sender); });
    } else {
        button->setCallback(menuStyle.callback);
    }
    return button;
}

void CxUiWindowPopup::setTitle(std::string_view text) {
    if (titleLabel_) titleLabel_->setString(text);
}

eng::MenuItem* CxUiWindowPopup::menuButton(int tag) const {
    return menu_ ? ccx::CCxCast<eng::MenuItem>(menu_->getChildByTag(tag)) : nullptr;
}

// Replaces whatever handler buildButton installed, including the close button's hiding; an unknown
// tag is ignored.
void CxUiWindowPopup::setButtonCallback(int tag, eng::MenuItem::Callback callback) {
    if (eng::MenuItem* button = menuButton(tag)) button->setCallback(std::move(callback));
}

void CxUiWindowPopup::setButtonEnabled(int tag, bool enabled) {
    if (eng::MenuItem* button = menuButton(tag)) button->setEnabled(enabled);
}

void CxUiWindowPopup::setMenuEnabled(bool enabled) {
    menuEnabled_ = enabled;
    updateMenuEnabled();
}

// The caller's wish survives a show or hide: setMenuEnabled(false) during the animation still
// holds once the popup is ready.
void CxUiWindowPopup::updateMenuEnabled() {
    if (!menu_) return;
    const bool enabled = menuEnabled_ && menuReady_;
    menu_->setEnabled(enabled);
    menu_->setColor(enabled ? eng::Color3B::WHITE : kMenuDisabledColor);
}

// Only stores the choice; it takes effect at the next setCommonScrollView call.
void CxUiWindowPopup::setScrollBarAutoHide(bool autoHide) {
    scrollBarAutoHide_ = autoHide;
}

// Needs buildNodes to have run, since that supplies the content node and the size. Later calls
// return the same view without resizing it.
eng::ui::ScrollView* CxUiWindowPopup::createScrollView() {
    if (!contentNode_) return nullptr;
    if (scrollView_) return scrollView_;
    scrollView_ = eng::ui::ScrollView::create();
    scrollView_->setPosition(0, 0);
    scrollView_->setContentSize(contentRect_.size);
    contentNode_->addChild(scrollView_, 10);
    return scrollView_;
}

void CxUiWindowPopup::setCommonScrollView() {
    setCommonScrollView(scrollView_);
}

void CxUiWindowPopup::setCommonScrollView(eng::ui::ScrollView* view) {
    if (!view) return;
    // Set the inner size before calling this, as the decision is made once from the current
    // heights. Equal heights count as not scrollable.
    const bool scrollable = view->getInnerContainerSize().height > view->getContentSize().height;
    view->setBounceEnabled(scrollable);
    view->setScrollBarEnabled(scrollable);
    view->setInertiaScrollEnabled(scrollable);
    if (!scrollable) return;
    view->setScrollBarWidth(6);
    view->setScrollBarPositionFromCornerForVertical(eng::Vec2(6, 20));
    view->setScrollBarColor(kScrollBarColor);
    view->setScrollBarOpacity(255);
    if (!scrollBarAutoHide_) {
        view->setScrollBarAutoHideTime(0);
        view->jumpToLeft();  // brings the bar up without moving a vertical view
        view->setScrollBarAutoHideEnabled(false);
    }
}

void CxUiWindowPopup::setInnerSizeAndRaiseChildren(float height) {
    if (!scrollView_) return;
    // The sign is dropped, so -500 and 500 mean the same. In a view 300 high, -500 gives an inner
    // height of 500 and lifts a child from -20 to 480; -120 gives 300 and lifts it to 280, so
    // short content still hangs from the top.
    const float inner = std::max(std::fabs(height), contentRect_.size.height);
    scrollView_->setInnerContainerSize(eng::Size(contentRect_.size.width, inner));
    for (eng::Node* child : scrollView_->getChildren()) {
        // Call this once per layout: a child raised to exactly 0 would be raised again by a second
        // call.
        if (child->getPositionY() <= 0) child->setPositionY(child->getPositionY() + inner);
    }
}

eng::MenuItem* CxUiWindowPopup::getKeyButton(eng::KeyCode key) {
    if (!menu_) return nullptr;
    if (key == eng::KeyCode::kEnter) return menuButton(CxUiTag::kYes);
    if (key != eng::KeyCode::kBack) return nullptr;
    for (int tag : {CxUiTag::kButton, CxUiTag::kNo, closeTag_}) {
        // -1 means no close tag was given, so it must not be used for a lookup.
        if (tag == -1) continue;
        if (eng::MenuItem* button = menuButton(tag)) return button;
    }
    // A notice with nothing but OK: Escape dismisses it as OK does.
    eng::MenuItem* ok = menuButton(CxUiTag::kYes);
    size_t buttons = 0;
    for (eng::Node* child : menu_->getChildren()) buttons += dynamic_cast<eng::MenuItem*>(child) ? 1 : 0;
    // With any second button present, Escape gives no button here, so it cannot confirm a real
    // choice by accident.
    return ok && buttons == 1 ? ok : nullptr;
}
