// The title's frame: panels through the node factory, the six buttons, the banner's backing.
#include "game/ui/meta/title/ui_title_menu_layer.h"

#include "engine/menu/menu.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/meta/ui_designer.h"

namespace {

using ccx::CCxNodeFactory;
using ccx::NodeFactory::BasePos;
using Pos = ccx::NodeFactory::Pos;

// The bases name corners and edges of the active area, and a position given with one is an offset
// from it. Inward is therefore positive x from a left base and negative x from a right one: config
// at 135 and ranking at -135 mirror each other.
constexpr BasePos kTop(Pos::Center, Pos::ActiveMax);
constexpr BasePos kTopLeft(Pos::ActiveMin, Pos::ActiveMax);
constexpr BasePos kTopRight(Pos::ActiveMax, Pos::ActiveMax);
constexpr BasePos kBottomLeft(Pos::ActiveMin, Pos::ActiveMin);
constexpr BasePos kBottomRight(Pos::ActiveMax, Pos::ActiveMin);
// The bottom panels leave the status panel's 280 units between them (less a small overlap).
constexpr float kBottomGap = 280;
constexpr float kBottomOverlap = 6;
constexpr float kBottomHeight = 279;
const eng::Vec2 kCaptionBelow(0, -1);

struct MenuButton {
    int tag;
    bool large;  // createButtonM with a caption, else createButtonS
    BasePos base;
    eng::Vec2 pos;
    const char* icon;
    // Read only when `large` is set; `createButtonS` takes no caption.
    const char* caption;
};

constexpr MenuButton kButtons[] = {
    {CxUiTitleMenuLayer::kTagRecord,
     true,
     kBottomLeft,
     {75, 85},
     "gu_btn_icon_record.png",
     "title_btn_record"},
    {CxUiTitleMenuLayer::kTagHowto,
     true,
     kBottomRight,
     {-75, 85},
     "gu_btn_icon_howto.png",
     "title_btn_howto"},
    {CxUiTitleMenuLayer::kTagConfig, false, kTopLeft, {135, -65}, "gu_btn_icon_config.png", ""},
    {CxUiTitleMenuLayer::kTagAbout, false, kTopLeft, {50, -100}, "gu_btn_icon_info.png", ""},
    {CxUiTitleMenuLayer::kTagRanking, false, kTopRight, {-135, -65}, "gu_btn_icon_ranking.png", ""},
    {CxUiTitleMenuLayer::kTagQuit, false, kTopRight, {-50, -100}, "gu_btn_icon_close.png", ""},
};

}  // namespace

CxUiTitleMenuLayer* CxUiTitleMenuLayer::create() {
    return eng::createAutoreleased<CxUiTitleMenuLayer>();
}

// The z values, not the order of the calls, decide what is in front. A missing banner backing is
// skipped and the layer still counts as built.
bool CxUiTitleMenuLayer::init() {
    if (!CxUiCommonLayer::init()) return false;
    buildPanels();
    buildButtons();
    if (eng::Node* adBack = CxUiDesigner::createAdBack()) addChild(adBack, kZAdBack);
    return true;
}

void CxUiTitleMenuLayer::buildPanels() {
    CCxNodeFactory f;
    f.typeSprite("tu_panel_title.png").basepos(kTop).pos(0, -10).anchor(0.5f, 1).build(this, kZPanel);
    f.typeSprite("tu_panel_top_l.png").basepos(kTopLeft).pos(-1, 1).anchor(0, 1).build(this, kZPanel);
    f.typeSprite("tu_panel_top_r.png").basepos(kTopRight).pos(1, 1).anchor(1, 1).build(this, kZPanel);

    // Each panel takes half of what the gap leaves. In a window 640 wide that is (640 - 280 + 6) /
    // 2 = 183, so the overlap makes each panel 3 units wider than an exact half.
    const float width = (ccx::CCxScreenUtils::ref()->getWinWidth() - kBottomGap + kBottomOverlap) / 2;
    const eng::Size size(width, kBottomHeight);
    ccx::CCxNodeFactoryFrame frame;
    // Both bottom panels get the same size, and each is shifted one unit outward from its corner,
    // so its outer edges lie just past the active area.
    frame.typeScale9("tu_panel_bottom_l.png", eng::Rect(150, 170, 15, 95), size)
        .basepos(kBottomLeft)
        .pos(-1, -1)
        .anchor(0, 0)
        .build(this, kZPanel);
    frame.typeScale9("tu_panel_bottom_r.png", eng::Rect(15, 170, 15, 95), size)
        .basepos(kBottomRight)
        .pos(1, -1)
        .anchor(1, 0)
        .build(this, kZPanel);
}

void CxUiTitleMenuLayer::buildButtons() {
    CCxNodeFactory f;
    // The layer owns the menu as its child and `menu_` only points at it. Without a menu the
    // panels still show, `setEnabled` does nothing and `isEnabled` answers false.
    menu_ = f.typeMenu().buildT<eng::Menu>(this, kZMenu, kTagMenu);
    if (!menu_) return;
    for (const MenuButton& b : kButtons) {
        ccx::CCxMenuItemSprite* item =
            b.large ? CxUiDesigner::createButtonM(b.base, b.pos, b.icon, b.caption, kCaptionBelow)
                    : CxUiDesigner::createButtonS(b.base, b.pos, b.icon);
        // The tag is how `setButtonCallback` finds the button later, so it must stay unique in the
        // table. A button that could not be made is left out and the rest are still added.
        if (item) menu_->addChild(item, 0, b.tag);
    }
}

void CxUiTitleMenuLayer::setEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
}

bool CxUiTitleMenuLayer::isEnabled() const {
    return menu_ && menu_->isEnabled();
}

void CxUiTitleMenuLayer::setButtonCallback(int tag, eng::MenuItem::Callback callback) {
    ccx::MenuItem_setCallback(menu_, tag, std::move(callback), 0);
}
