// The gallery pages of the effects: the gate splash both ways, the instant panel, the reward with
// its level-ups, the room unlocked, the declaration icons, rings, the rolling glow and the over
// decoration.
#include <string>

#include "engine/menu/menu.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/show/show_stage.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_notification_layer.h"

namespace {

// The room whose colours the effects are shown on.
constexpr uint32_t kShowRoom = 6;

// Called from inside the play functions, so the position is read when a page plays and not when it
// is registered.
eng::Vec2 activeCentre() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY());
}

// Common frame of these pages: a captioned stage with the background of kShowRoom. The period is
// in seconds and repeats the play function; pages that have nothing to repeat pass 0. If the stage
// cannot be created, null is returned.
eng::Scene* stage(const std::string& caption, float period, CxUiShowStage::Play play) {
    CxUiShowStage* scene = CxUiShowStage::create(caption, period, std::move(play));
    if (scene) scene->setRoomBack(kShowRoom);
    return scene;
}

// The notification layer the reward plays in: start-up installs it; a page run before it exists
// installs one of its own.
CxUiNotificationLayer* notificationLayer() {
    // An existing layer is reused, so a reward started from a page plays in the same layer as the
    // rest of the program.
    if (CxUiNotificationLayer* layer = CxUiNotificationLayer::ref()) return layer;
    // The layer is read back through ref() after installing, so callers get the registered one, or
    // null if there is none, which playRewardOverTwoLevels checks.
    eng::Director::getInstance()->setNotificationNode(CxUiNotificationLayer::create());
    return CxUiNotificationLayer::ref();
}

// A reward of 5 coins and the experience that lifts the player two levels (and 10 beyond),
// booked into the progress as a round would book it, then played.
void playRewardOverTwoLevels() {
    // Without a layer to play in, nothing is booked either.
    if (!notificationLayer()) return;
    CxGameEntity* progress = CxGameEntity::ref();
    const int32_t owned = progress->getItemOwn(kGameItemExperience);
    const uint32_t target = progress->getLevel() + 2;
    // Searches upwards from the experience already owned, in steps of 10, until the total reaches
    // the target level. If the player owns 30 and the target level began at 95, the loop would
    // stop at 100 and the reward would be 100 - 30 = 70. The total passes the threshold by less
    // than one step.
    int32_t needed = owned;
    while (CxGameEntityBase::getLevel(static_cast<uint32_t>(needed)) < target) needed += 10;
    CxMahoReward reward;
    reward.coin = 5;
    reward.experience = needed - owned;
    // Booked before the effect is started, so the progress already holds the new totals when the
    // reward plays. The booking is repeated on each play, so the next one starts from the raised
    // level and aims two levels higher again.
    progress->gain({{kGameItemCoin, reward.coin}, {kGameItemExperience, reward.experience}});
    float wait = 0.5f;
    CxHelperFx::showRewardAndLevelUp(reward, &wait);
}

// Registration objects like this one are built during static initialisation, before there is a
// screen to draw on. They therefore hold a function that makes the scene, and the scene is created
// when the page is opened.
const CxShowPageRegistration kGateOpen{
    {"fx-gate-open", "the gate splash opening at once (0, 1), every 4 s", [] {
         return stage("gate splash (0, 1)", 4,
                      [](CxUiShowStage* s) { s->getStage()->addChild(CxHelperFx::showGateSplash(0, 1)); });
     }}};

// Same splash as the page above, but with 1 as the first argument, which delays the opening by a
// second; the period is longer by that second, 5 instead of 4.
const CxShowPageRegistration kGateLeave{
    {"fx-gate-leave", "the gate splash opening after a second (1, 1), every 5 s", [] {
         return stage("gate splash (1, 1)", 5,
                      [](CxUiShowStage* s) { s->getStage()->addChild(CxHelperFx::showGateSplash(1, 1)); });
     }}};

// The splash does not move here, so the period is 0 and it is added once.
const CxShowPageRegistration kGateStill{
    {"fx-gate-still", "the still gate splash (-1, 0) that covers start-up", [] {
         return stage("gate splash (-1, 0)", 0,
                      [](CxUiShowStage* s) { s->getStage()->addChild(CxHelperFx::showGateSplash(-1, 0)); });
     }}};

// The wait is passed by address, so it needs a variable; a fresh one is made in each play, and
// every repeat starts again from 0.5 s.
const CxShowPageRegistration kInstantPanel{
    {"fx-instant-panel", "the instant panel with an icon after a wait of 0.5 s, every 6 s", [] {
         return stage("instant panel", 6, [](CxUiShowStage* s) {
             float wait = 0.5f;
             s->getStage()->addChild(CxHelperFx::createInstantPanel(
                 "gu_icon_master.png", "maho!", "sounds/se_btn_fwd_00.mp3", nullptr, &wait));
         });
     }}};

// The period has to outlast the whole sequence: the second level-up begins at 15.3 s, which leaves
// 8.7 s of the 24 for it to finish before the next reward is booked.
const CxShowPageRegistration kRewardLevelUp{
    {"fx-reward-levelup",
     "a reward of 5 coins and two levels in the notification layer, the level-ups at 8.5 and 15.3 s, every "
     "24 s",
     [] { return stage("reward and level-up", 24, [](CxUiShowStage*) { playRewardOverTwoLevels(); }); }}};

// The 8 selects the room named on the banner; the background behind it is still that of kShowRoom.
const CxShowPageRegistration kRoomUnlocked{
    {"fx-room-unlocked", "the room-unlocked banner of the temple, every 9 s", [] {
         return stage("room unlocked", 9,
                      [](CxUiShowStage* s) { s->getStage()->addChild(CxHelperFx::createRoomUnlocked(8)); });
     }}};

const CxShowPageRegistration kDeclareIcons{
    {"fx-declare-icons", "the euphoria and clausa marks flying to a box's corner, every 28 s", [] {
         return stage("declaration icons", 28, [](CxUiShowStage* s) {
             // Two box origins, as the opponents' box nodes hold them; the marks fly up and left.
             const eng::Vec2 centre = activeCentre();
             // Each icon is placed in a node standing at the box's origin, so both share the same
             // local path. Its end point (-170, 260) lies at (-210, 60) from the centre for the
             // first box and at (80, 60) for the second.
             const struct {
                 eng::Vec2 origin;
                 bool euphoria;
             } boxes[] = {{centre + eng::Vec2(-40, -200), true}, {centre + eng::Vec2(250, -200), false}};
             for (const auto& box : boxes) {
                 eng::Node* node = eng::Node::create();
                 node->setPosition(box.origin);
                 s->getStage()->addChild(node);
                 eng::Sprite* icon = box.euphoria ? CxHelperFx::createEuphoriaIcon({0, 0}, {-170, 260})
                                                  : CxHelperFx::createClausaIcon({0, 0}, {-170, 260});
                 // The icon is a child of the box node, not of the stage, because its coordinates
                 // are relative to the box.
                 if (icon) node->addChild(icon, 4);
             }
         });
     }}};

// Shows two ring sizes at once: five small ones on a button above the centre and three large ones
// below it. The large ones do not depend on the button, so they appear even if it could not be
// created.
const CxShowPageRegistration kRings{
    {"fx-rings", "rings on a button as on the last turn to declare, and large ones, every 3 s", [] {
         return stage("rings", 3, [](CxUiShowStage* s) {
             const eng::Vec2 centre = activeCentre();
             eng::Menu* menu = eng::Menu::create();
             s->getStage()->addChild(menu);
             ccx::CCxMenuItemSprite* button =
                 CxUiDesigner::createButtonM(0, centre + eng::Vec2(0, 150), "gu_btn_icon_euphoria.png");
             if (button) {
                 menu->addChild(button);
                 // The first argument staggers the rings: 0, 0.4, 0.8, 1.2 and 1.6 s. With 0.8 s
                 // for each, the last is done at 2.4 s, within the page's 3 s.
                 for (int i = 0; i < 5; ++i) {
                     if (eng::Sprite* ring =
                             CxHelperFx::createRing(0.4f * static_cast<float>(i), 0.8f, 0.5f, 1.5f)) {
                         // Button coordinates, since the ring is a child of the button and moves
                         // with it.
                         ring->setPosition(45, 48);
                         button->addChild(ring);
                     }
                 }
             }
             // Here the starts are 0, 0.5 and 1.0 s, so the last ring of 1.2 s is done at 2.2 s,
             // again before the page repeats.
             for (int i = 0; i < 3; ++i) {
                 if (eng::Sprite* ring =
                         CxHelperFx::createRing(0.5f * static_cast<float>(i), 1.2f, 1.0f, 3.0f)) {
                     // Stage coordinates this time: these rings belong to the stage, 300 units
                     // below the button's position.
                     ring->setPosition(centre + eng::Vec2(0, -150));
                     s->getStage()->addChild(ring);
                 }
             }
         });
     }}};

// The glow keeps rolling by itself, so the page is played once with a period of 0.
const CxShowPageRegistration kRollingEmit{
    {"fx-rolling-emit", "the rolling star glow behind the guide's OK button", [] {
         return stage("rolling emit", 0, [](CxUiShowStage* s) {
             eng::Menu* menu = eng::Menu::create();
             s->getStage()->addChild(menu);
             ccx::CCxMenuItemSprite* ok = CxUiDesigner::createButton(
                 0, activeCentre(), "gu_btn_back.png", eng::Color3B(170, 0, 80), "gu_btn_icon_ok.png",
                 "guide_btn_ok", eng::Color3B(170, 0, 80), eng::Vec2(0, -1.0f), false);
             if (!ok) return;
             menu->addChild(ok);
             eng::Node* glow = CxHelperFx::createRollingEmit("gu_btn_back_star_fx.png");
             glow->setPosition(45, 47);
             // The negative order draws the glow behind the button's own picture, while being its
             // child keeps it attached to the button.
             ok->addChild(glow, -1);
         });
     }}};

// The decoration moves by its own running actions, so it is set up once and not repeated.
const CxShowPageRegistration kOverDecor{
    {"fx-over-decor", "the over decoration's swaying frame and rising motes over a match background", [] {
         return stage("over decoration", 0, [](CxUiShowStage* s) {
             CxUiOverDecor* decor = CxUiOverDecor::create();
             decor->runActionSwayFrame(192, 5.0f, 144, 220);
             s->getStage()->addChild(decor, 7);
         });
     }}};

}  // namespace
