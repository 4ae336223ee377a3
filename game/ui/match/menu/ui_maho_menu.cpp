// The match menu: building its two parts, the gauge, the declarations and the back-result slide.
#include "game/ui/match/menu/ui_maho_menu.h"

#include <algorithm>

#include "engine/base/blend_func.h"
#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/menu/ui_maho_speed.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"

namespace {

using ccx::NodeFactory::ActiveMax;
using ccx::NodeFactory::ActiveMin;
using ccx::NodeFactory::None;

// The tags of the two slides (a new one replaces a running one).
constexpr int kShowActionTag = 0x7000;
constexpr int kBackResultActionTag = 0x7001;

// The declare bar across the window and its buttons' height above the active bottom.
const eng::Rect kBarInsets(290, 22, 160, 20);
constexpr float kBarHeight = 140;
constexpr float kBarButtonY = 60;
// More than the bar's height: its top edge, 139 above the node, ends up 61 below the active area's
// bottom.
constexpr float kBarDrop = 200;
// The back-result panel, turned to stand at the left edge, and where it hides.
const eng::Rect kPanelInsets(64, 64, 84, 110);
// Given before the quarter turn: on screen the panel is 160 wide and 280 high.
const eng::Size kBackResultPanelSize(280, 160);
constexpr float kBackResultY = -280;
// The turned panel reaches 160 to the right of its node, so at -200 its right edge is 40 beyond
// the active area's left edge.
constexpr float kBackResultHidden = -200;
constexpr float kBackResultSlide = 1.5f;
// The gauge's particles sit behind the euphoria button, and its rings on both buttons.
const eng::Vec2 kParticlePos(46, 46);
const eng::Vec2 kRingPos(45, 48);
constexpr int kRings = 5;

float activeLeft() {
    return ccx::CCxScreenUtils::ref()->getActiveLeft();
}

// The node's place for an offset x from the active left edge; 0 is the shown place and
// `kBackResultHidden` the hidden one, both at the same height.
eng::Vec2 backResultPlace(float x) {
    return eng::Vec2(activeLeft() + x, ccx::CCxScreenUtils::ref()->getActiveCenterY() + kBackResultY);
}

eng::Color4F withAlpha(const eng::Color3B& c, float alpha) {
    return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

}  // namespace

CxUiMahoMenu* CxUiMahoMenu::create() {
    return eng::createAutoreleased<CxUiMahoMenu>();
}

bool CxUiMahoMenu::init() {
    if (!eng::Layer::init()) return false;
    buildContetns();
    return true;
}

// Each part is a hidden node holding its panel and its menu, so moving or hiding the node takes
// the buttons along. The scene finds the buttons by their tags, which must stay unique within a
// menu.
void CxUiMahoMenu::buildContetns() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float width = screen->getWinWidth();
    ccx::CCxNodeFactoryFrame f;

    // The declare bar, its bottom edge on the active area's.
    declarePanel_ = f.typeNode()
                        .pos(screen->getActiveLeft(), screen->getActiveBottom())
                        .visible(false)
                        .build(this, kZDeclarePanel, kTagDeclarePanel);
    f.typeScale9("gu_menu_panel.png", kBarInsets, eng::Size(width, kBarHeight))
        .pos(width / 2, -1)
        .anchor(0.5f, 0)
        .build(declarePanel_);
    declareMenu_ = f.typeMenu().buildT<eng::Menu>(declarePanel_, kZMenu);
    const struct {
        int tag;
        ccx::NodeFactory::BasePos base;
        float x;
        const char* icon;
    } bar[] = {{kTagEuphoria, {ActiveMin, None}, 165, "gu_btn_icon_euphoria.png"},
               {kTagClausa, {ActiveMin, None}, 55, "gu_btn_icon_clausa.png"},
               {kTagHowto, {ActiveMax, None}, -60, "gu_btn_icon_howto.png"}};
    // The first two buttons are measured from the active area's left side, the help button from
    // its right, hence its negative x. A button that can't be made is left out and the others
    // still stand.
    for (const auto& button : bar) {
        if (auto* item =
                CxUiDesigner::createButtonM(button.base, eng::Vec2(button.x, kBarButtonY), button.icon))
            declareMenu_->addChild(item, 0, button.tag);
    }

    // The back-result node at the left edge: the panel turned upright, its left edge on the node.
    backResult_ =
        f.typeNode().pos(backResultPlace(0)).visible(false).build(this, kZBackResult, kTagBackResult);
    // Turned by 90 degrees about the middle of its bottom edge, the panel has that edge upright on
    // the node and its body to the right.
    f.typeScale9("gu_menu_panel2.png", kPanelInsets, kBackResultPanelSize).rotation(90).anchor(0.5f, 0);
    f.build(backResult_);
    backResultMenu_ = f.typeMenu().buildT<eng::Menu>(backResult_, kZMenu);
    // The caption goes under the button: centred, the icon (which covers the whole button) would
    // hide it.
    if (auto* ok = CxUiDesigner::createButtonM(0, eng::Vec2(85, 65), "gu_btn_icon_to_left.png", "game_btn_ok",
                                               eng::Vec2(0, -1)))
        backResultMenu_->addChild(ok, 0, kTagBackToResult);
    if (auto* share = CxUiDesigner::createButtonS(0, eng::Vec2(85, -65), "gu_btn_icon_share.png"))
        backResultMenu_->addChild(share, 0, kTagShare);
}

// The callers here test the result for null, since a button that failed to build was never added.
ccx::CCxMenuItemSprite* CxUiMahoMenu::getItem(eng::Menu* menu, int tag) const {
    return ccx::Node_getChild<ccx::CCxMenuItemSprite>(menu, tag, ccx::CCxUi::Mode_Direct);
}

void CxUiMahoMenu::addStackDish(eng::Node* dish) {
    if (dish) addChild(dish, kZStackDish);
}

// Switches the menus as a whole, not the single buttons, which `closeDeclare` disables on their
// own. `runShowBackResult` also switches the back-result menu, so for that one the latest call
// wins.
void CxUiMahoMenu::setEnabled(bool enabled) {
    for (eng::Menu* menu : {declareMenu_, backResultMenu_}) {
        if (!menu) continue;
        menu->setEnabled(enabled);
        menu->setColor(enabled ? eng::Color3B::WHITE : kDisabledColor);
    }
}

void CxUiMahoMenu::runShow() {
    if (!declarePanel_) return;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const eng::Vec2 place(screen->getActiveLeft(), screen->getActiveBottom());
    // The bar is placed below before it is shown; the other way round it could appear at its old
    // place first. Restarting under the tag lets a second call begin the rise anew instead of
    // running two moves at once.
    auto* rise =
        eng::Sequence::create(eng::Place::create(place - eng::Vec2(0, kBarDrop)), eng::Show::create(),
                              eng::MoveTo::create(CxUiMahoSpeed::pick(1.5f, 0.3f), place));
    ccx::Node_restartAction(declarePanel_, kShowActionTag, rise);
}

// Nothing in this class opens the declarations again. The flag makes `setEuphoriaPower` read every
// later power as 0, so the scene may go on reporting the box's power.
void CxUiMahoMenu::closeDeclare() {
    ccx::MenuItem_setEnabled(declareMenu_, kTagEuphoria, false, ccx::CCxUi::Mode_Direct);
    ccx::MenuItem_setEnabled(declareMenu_, kTagClausa, false, ccx::CCxUi::Mode_Direct);
    declareClosed_ = true;
    setEuphoriaPower(0);
}

eng::Color3B CxUiMahoMenu::getEuphoriaColor(float power) {
    // Red comes in from a quarter of the power on.
    const float weight = std::max(0.0f, (power - 0.25f) / 0.75f);
    // Weight 0 is the house colour and 255 the full red. Power 0.625 gives (0.625 - 0.25) / 0.75 =
    // 0.5, so 127; at 0.25 or less the weight stays 0. A power over 1 would push it past 255,
    // hence the need for clamped input.
    return ccx::getAlphaBlendColor3B(static_cast<int>(weight * 255), kCxThemeColor, kFullPowerColor);
}

void CxUiMahoMenu::setEuphoriaPower(float power) {
    // Stored before the button is looked up, so `getEuphoriaPower` is right even without a button.
    power_ = declareClosed_ ? 0.0f : std::clamp(power, 0.0f, 1.0f);
    ccx::CCxMenuItemSprite* button = getItem(declareMenu_, kTagEuphoria);
    if (!button) return;
    eng::Node* image = button->getNormalImage();
    if (power_ <= 0) {
        // The particles are stopped but kept as a child, ready to be started again by the next
        // power above 0.
        if (euphoriaParticle_) euphoriaParticle_->stopSystem();
        if (image) image->setColor(kCxThemeColor);
        return;
    }
    // Made once and then reused. If the file can't be loaded, the next power above 0 tries again,
    // and the button is coloured all the same.
    if (!euphoriaParticle_) {
        euphoriaParticle_ = eng::ParticleSystem::create(kParticleFile);
        if (euphoriaParticle_) {
            euphoriaParticle_->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
            euphoriaParticle_->setPosition(kParticlePos);
            button->addChild(euphoriaParticle_, -1);
        }
    }
    const eng::Color3B colour = getEuphoriaColor(power_);
    if (euphoriaParticle_) {
        // Only a stopped system is reset; doing it on each change of power would restart the
        // particles every time.
        if (!euphoriaParticle_->isActive()) euphoriaParticle_->resetSystem();
        // A weak box shows faint particles; from a third of the power on they are opaque.
        const float alpha = std::min(1.0f, power_ / 0.33f);
        // Power 0.165 gives alpha 0.5. The end colour takes the same alpha, so a weak gauge is
        // faint over a particle's whole life.
        euphoriaParticle_->setStartColor(withAlpha(colour, alpha));
        euphoriaParticle_->setEndColor(withAlpha(CxHelperFx::s_roomBackColor, alpha));
    }
    if (image) image->setColor(colour);
}

// The menu is off from the start in both directions, and only the end of a slide in enables it, so
// no button can be pressed on a moving panel through this path. A slide out that replaces a slide
// in also drops its pending enabling.
void CxUiMahoMenu::runShowBackResult(bool show) {
    if (!backResult_) return;
    if (backResultMenu_) backResultMenu_->setEnabled(false);
    const eng::Vec2 hidden = backResultPlace(kBackResultHidden);
    eng::Action* slide = nullptr;
    if (show) {
        slide = eng::Sequence::create(eng::Place::create(hidden), eng::Show::create(),
                                      eng::MoveTo::create(kBackResultSlide, backResultPlace(0)),
                                      eng::CallFunc::create([this] {
                                          if (backResultMenu_) backResultMenu_->setEnabled(true);
                                      }));
    } else {
        // No `Place` here: the node leaves from wherever it stands, even halfway in. It is hidden
        // last, so that the slide can be seen.
        slide = eng::Sequence::create(eng::MoveTo::create(kBackResultSlide, hidden), eng::Hide::create());
    }
    ccx::Node_restartAction(backResult_, kBackResultActionTag, slide);
}

void CxUiMahoMenu::runLastDeclare() {
    const struct {
        int tag;
        float offset;
    } buttons[] = {{kTagEuphoria, 0.0f}, {kTagClausa, 0.1f}};
    for (const auto& b : buttons) {
        ccx::CCxMenuItemSprite* button = getItem(declareMenu_, b.tag);
        if (!button) continue;
        for (int i = 0; i < kRings; ++i) {
            // The first argument grows by 0.4 per ring: 0, 0.4, 0.8, 1.2 and 1.6 for euphoria, and
            // 0.1 later for clausa, so the two buttons' rings don't start together.
            eng::Sprite* ring =
                CxHelperFx::createRing(0.4f * static_cast<float>(i) + b.offset, 0.8f, 0.5f, 1.5f);
            if (!ring) continue;
            ring->setColor(eng::Color3B::WHITE);
            ring->setPosition(kRingPos);
            button->addChild(ring);
        }
    }
}

// The declarations close even when the panel can't be made.
void CxUiMahoMenu::showEuphoriaPanel() {
    if (eng::Node* panel = CxHelperFx::createEuphoriaPanel()) addChild(panel, kZDeclared);
    closeDeclare();
}

void CxUiMahoMenu::showClausaPanel() {
    if (eng::Node* panel = CxHelperFx::createClausaPanel()) addChild(panel, kZDeclared);
    closeDeclare();
}

void CxUiMahoMenu::setScreenShotMode(bool on) {
    // A second "on" must not get past here: it would note both parts as hidden, and "off" would
    // then never bring them back.
    if (on == screenShot_) return;
    screenShot_ = on;
    if (on) {
        declareWasVisible_ = declarePanel_ && declarePanel_->isVisible();
        backResultWasVisible_ = backResult_ && backResult_->isVisible();
        if (declarePanel_) declarePanel_->setVisible(false);
        if (backResult_) backResult_->setVisible(false);
    } else {
        // Restores what was noted at "on", overriding any change of visibility made in between.
        if (declarePanel_) declarePanel_->setVisible(declareWasVisible_);
        if (backResult_) backResult_->setVisible(backResultWasVisible_);
    }
}
