// The popup and window builders, the standard buttons and toggles, and the small labels.
#include "game/ui/meta/ui_designer.h"

#include "engine/menu/menu_item.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

using ccx::CCxNodeFactory;
using ccx::CCxNodeFactoryFrame;

namespace CxUiDesigner {
namespace {

// The caption's anchor along one axis: a caption placed before the button ends at it, one placed
// after it starts there, one on the axis is centred.
float captionAnchor(float offset) {
    // With textPos (1.2, 0) createButton puts the caption's point at 1.1 button widths, and the
    // anchor (0, 0.5) makes the text start there, a tenth of a width past the right edge and
    // vertically centred. A negative offset gives anchor 1, so longer text grows away from the
    // button instead of into it.
    return offset < 0 ? 1.0f : offset > 0 ? 0.0f : 0.5f;
}

// The icon laid over a button or a toggle item, from its corner.
void addIcon(eng::Node* item, const std::string& icon) {
    // Nothing here centres the icon: its lower-left corner lies on the item's, so an icon image
    // has to carry its own padding to look centred on the button.
    CCxNodeFactory f;
    f.typeSprite(icon).pos(0, 0).anchor(0, 0).build(item);
}

}  // namespace

void buildFullPopup(ccx::CCxPopupView* popup, const ccx::TypeForm& form,
                    ccx::CCxPopupView::ActionMode actionMode) {
    // The design is copied out of the shared template. Setting the mode through a reference would
    // change it for the popups built later as well.
    ccx::CCxUiDesigner::DesignPopup design = CxUiTemplate::ref()->fullPopup;
    design.frontActionMode = actionMode;
    ccx::CCxUiDesigner::buildFullPopup(popup, design, form);
}

void buildViewPopup(ccx::CCxPopupView* popup, const ccx::TypeForm& form,
                    ccx::CCxPopupView::ActionMode actionMode) {
    // A copy again, for the same reason as in buildFullPopup; the mode set below belongs to this
    // popup alone.
    ccx::CCxUiDesigner::DesignPopup design = CxUiTemplate::ref()->viewPopup;
    design.frontActionMode = actionMode;
    ccx::CCxUiDesigner::buildViewPopup(popup, design, form);
}

eng::Node* createWindow1(eng::Node* parent, const eng::Rect& windowRect, const eng::Rect& contentRect,
                         const eng::Rect& menuRect, bool hasFrame) {
    const CxUiTemplate* t = CxUiTemplate::ref();
    // Without a frame windowRect has no effect; the content node and the menu are created either
    // way, so callers can rely on both.
    if (hasFrame) ccx::CCxUiDesigner::createWindowFrame(t->window, windowRect, parent);
    ccx::CCxUiDesigner::createWindowContent(t->content, contentRect, parent);
    return ccx::CCxUiDesigner::createMenu(t->menu, menuRect, parent);
}

ccx::CCxMenuItemSprite* createButton(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                     const std::string& image, const eng::Color3B& color,
                                     const std::string& icon, const std::string& text,
                                     const eng::Color3B& textColor, const eng::Vec2& textPos,
                                     bool repeatable) {
    CCxNodeFactory f;
    f.typeMenuItem(image).basepos(basePos).pos(pos).anchor(0.5f, 0.5f).subcolor(color);
    // The pressed tint is derived from the button's own colour, so a new colour needs no second
    // value: (200, 100, 50) scaled by 0.6 gives (120, 60, 30).
    f.bnmode_tint(0.1f, ccx::getScaledColor3B(color, 0.6f));
    // No parent is passed, so the caller has to add the returned button to a menu, and has to
    // expect null when the build fails.
    auto* item = f.buildT<ccx::CCxMenuItemSprite>();
    if (!item) return nullptr;
    // A repeatable button keeps the item's default period, which suits paging, where quick presses
    // in a row are wanted.
    if (!repeatable) item->setRepeatPeriod(kButtonRepeatPeriod);
    if (!text.empty()) {
        const eng::Size& size = item->getContentSize();
        f.typeLabelBMF(CxUiFont::kCaption).textres(text).scale(0.75f).color(textColor);
        // The offset counts in half sizes from the centre, so the caption follows the button's
        // size. For a button 100 high, textPos.y = -0.2 gives y = 50 * 0.8 = 40, and captionAnchor
        // then returns 1 for that axis, so the top of the text is at 40 and the text hangs below
        // it.
        f.pos(size.width / 2 * (1 + textPos.x), size.height / 2 * (1 + textPos.y));
        f.anchor(captionAnchor(textPos.x), captionAnchor(textPos.y));
        f.build(item);
    }
    addIcon(item, icon);
    return item;
}

ccx::CCxMenuItemSprite* createButtonM(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                      const std::string& icon, const std::string& text,
                                      const eng::Vec2& textPos, bool repeatable) {
    return createButton(basePos, pos, "gu_btn_back.png", kCxThemeColor, icon, text, eng::Color3B::WHITE,
                        textPos, repeatable);
}

ccx::CCxMenuItemSprite* createButtonS(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                      const std::string& icon, const std::string& text,
                                      const eng::Vec2& textPos, bool repeatable) {
    return createButton(basePos, pos, "gu_btn_back_s.png", kCxThemeColor, icon, text, eng::Color3B::WHITE,
                        textPos, repeatable);
}

eng::MenuItemToggle* createToggle(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos) {
    CCxNodeFactory f;
    // The toggle gets its look from the sub-items that createToggleItem adds; colour cascades so
    // that a colour set on the toggle reaches them too.
    return f.typeMenuToggle("").basepos(basePos).pos(pos).cascade_color(true).buildT<eng::MenuItemToggle>();
}

ccx::CCxMenuItemSprite* createToggleItem(eng::MenuItemToggle* toggle, const eng::Color3B& color,
                                         const std::string& image, const std::string& icon) {
    CCxNodeFactory f;
    f.typeMenuToggleSub(image).cascade_color(true).subcolor(color);
    f.bnmode_tint(0.1f, ccx::getScaledColor3B(color, 0.6f));
    // Passing the toggle as the parent appends the item, so the order of calls to this function
    // decides each sub-item's index.
    auto* item = f.buildT<ccx::CCxMenuItemSprite>(toggle);
    if (!item) return nullptr;
    item->setDisabledColor(eng::Color3B(64, 64, 64));
    addIcon(item, icon);
    return item;
}

eng::MenuItemToggle* createToggleSwitch(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                        const eng::Color3B& color, const std::string& iconOff,
                                        const std::string& iconOn) {
    eng::MenuItemToggle* toggle = createToggle(basePos, pos);
    if (!toggle) return nullptr;
    // Off has to be added before on: the index is the switch's state, and swapping these two calls
    // would show each setting inverted.
    createToggleItem(toggle, color, "gu_btn_back.png", iconOff);
    createToggleItem(toggle, color, "gu_btn_back.png", iconOn);
    return toggle;
}

eng::Scale9Sprite* createAdBack() {
    CCxNodeFactoryFrame f;
    // The width is read once, when the band is built; a later change of the window's width does
    // not reach it from here.
    f.typeScale9("cu_ad_back.png", eng::Rect(290, 22, 160, 20),
                 eng::Size(ccx::CCxScreenUtils::ref()->getWinWidth(), 100));
    f.basepos({ccx::NodeFactory::Center, ccx::NodeFactory::Min}).pos(0, 0).anchor(0.5f, 0);
    auto* back = f.buildT<eng::Scale9Sprite>();
    if (!back) return nullptr;
    // The three children are placed from the band's centre. Their anchor (0.5, 0) puts their
    // bottom edges, not their middles, at that height.
    const ccx::NodeFactory::BasePos centre(ccx::NodeFactory::Center, ccx::NodeFactory::Center);
    f.typeSprite("cu_ad_back_label.png")
        .in_parent(true)
        .basepos(centre)
        .anchor(0.5f, 0)
        .pos(0, 0)
        .build(back);
    f.typeSprite("cu_ad_back_icon.png")
        .in_parent(true)
        .basepos(centre)
        .anchor(0.5f, 0)
        .pos(-250, 0)
        .build(back);
    // The right icon is the left one mirrored, at the same distance from the centre; a change of
    // one offset needs the same change in the other.
    f.typeSprite("cu_ad_back_icon.png")
        .in_parent(true)
        .basepos(centre)
        .anchor(0.5f, 0)
        .pos(250, 0)
        .flip_x(true);
    f.build(back);
    return back;
}

ccx::CCxLabelFrame* createDocPageLabel(const eng::Vec2& pos) {
    CCxNodeFactoryFrame f;
    // The text is a placeholder until the document popup's updatePageLabel writes the real count.
    // The base is white and the text takes the house colour, the reverse of createPopLabel.
    f.typeLabelFrame("gu_label_frame9_4.png", CxUiFont::kCaption, 0)
        .margin(ccx::CCxMargin(4, 4, 25, 25))
        .cap_insets(eng::Rect(16, 16, 118, 8))
        .text("1/1")
        .anchor(0.5f, 0.5f)
        .pos(pos)
        .subcolor(eng::Color3B::WHITE);
    auto* label = f.buildT<ccx::CCxLabelFrame>();
    if (label) label->setLabelColor(kCxThemeColor);
    return label;
}

ccx::CCxLabelFrame* createPopLabel(const eng::Vec2& pos, const std::string& text, float fontSize) {
    CCxNodeFactoryFrame f;
    // Opacity cascades so that a fade run on the label, as the document popup does with its hint,
    // takes the text along with the base. The text is shown as given, so a caller with a text key
    // has to look it up first.
    f.typeLabelFrame("gu_label_frame9_4.png", CxUiFont::kText, fontSize)
        .margin(ccx::CCxMargin(4, 4, 16, 16))
        .cap_insets(eng::Rect(16, 16, 118, 8))
        .text(text)
        .cascade_opacity(true)
        .anchor(0.5f, 0.5f)
        .pos(pos)
        .subcolor(eng::Color3B(160, 0, 100));
    auto* label = f.buildT<ccx::CCxLabelFrame>();
    if (label) label->setLabelColor(eng::Color3B::WHITE);
    return label;
}

}  // namespace CxUiDesigner
