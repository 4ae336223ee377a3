// The announcements: the instant panel, the reward with its level-ups, and the room unlocked.
#include <string>

#include "engine/base/blend_func.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_factory_frame.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/helper_fx_files.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_notification_layer.h"

namespace {

using namespace CxHelperFxFiles;

// The instant panel: its frame margin, text and time on screen.
const ccx::CCxMargin kPanelMargin(40, 34, 140, 130);
constexpr float kPanelFontSize = 72;
// Narrows the text after the frame was laid out, which is why createInstantPanel calls
// updateLayout.
constexpr float kPanelKerning = -5;
constexpr float kPanelIconScale = 0.5f;
constexpr float kPanelIconGap = 10;
constexpr float kPanelOpen = 0.4f;
constexpr float kPanelDrift = 4.0f;
// Written out as 0.4 + 4.0 + 0.4, not computed: a change to kPanelOpen or kPanelDrift must be made
// here too, or queued effects overlap or leave gaps.
constexpr float kPanelTime = 4.8f;  // open, drift, close
constexpr float kPanelEaseRate = 2;
// A level-up lengthens the wait by its panel's time and this pause.
constexpr float kLevelUpPause = 2.0f;

// The dimming behind the level-up and the room unlocked.
const eng::Color4B kDim(32, 32, 32, 0);

// The flat form panels open from and close to.
constexpr float kFlatX = 1.1f;

// Covers the whole window, not just the active area, and starts with alpha 0; the callers' FadeTo
// actions make it visible.
eng::LayerColor* createDimLayer() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::LayerColor::create(kDim, screen->getWinWidth(), screen->getWinHeight());
}

}  // namespace

// The panel comes back invisible with its whole life queued as one action, and the caller has to
// add it to a node. If the frame cannot be built, the result is null and the wait is left as it
// was.
ccx::CCxLabelFrame* CxHelperFx::createInstantPanel(const std::string& icon, const std::string& text,
                                                   const std::string& sound,
                                                   std::function<void(ccx::CCxLabelFrame*)> onShow,
                                                   float* wait) {
    ccx::CCxLabelFrame* panel = ccx::CCxLabelFrame::create(kDecoFrame, kDecoFrameInsets, kPanelMargin, text,
                                                           CxUiFont::kText, kPanelFontSize, 0);
    if (!panel) return nullptr;
    panel->setLabelColor(eng::Color3B::BLACK);
    panel->getLabel()->setAdditionalKerning(kPanelKerning);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    panel->setPosition(screen->getActiveCenterX(), screen->getActiveCenterY() + 50);
    panel->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    panel->setVisible(false);
    if (!icon.empty()) {
        // An icon frame that is not found costs only the icon; the panel still appears.
        if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(icon)) {
            sprite->setScale(kPanelIconScale);
            panel->setIcon(sprite, kPanelIconGap);
        }
    }
    panel->updateLayout();  // the kerning changed the text's width

    // The value is copied here, before the wait is raised below, and the pointer is not kept, so
    // the caller's float need not outlive this call.
    const float delay = wait ? *wait : 0;
    // Zero height makes the panel a flat line, slightly wider than its final form; it opens from
    // this to scale 1.
    panel->setScale(kFlatX, 0);
    // Holds its own copies of the callback and sound name, as it runs after this function has
    // returned. It comes before Show, so onShow can still alter the panel unseen. The cast holds
    // because the action runs on the panel itself.
    auto* begin = eng::CallFuncN::create([onShow = std::move(onShow), sound](eng::Node* node) {
        if (onShow) onShow(static_cast<ccx::CCxLabelFrame*>(node));
        if (!sound.empty()) ccx::CCxAudioManager::ref()->playEffect(sound);
    });
    panel->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), begin, eng::Show::create(),
        eng::EaseIn::create(eng::ScaleTo::create(kPanelOpen, 1.0f), kPanelEaseRate),
        eng::MoveBy::create(kPanelDrift, eng::Vec2(0, -20)),
        eng::EaseOut::create(eng::ScaleTo::create(kPanelOpen, kFlatX, 0), kPanelEaseRate),
        eng::RemoveSelf::create()));
    if (wait) *wait += kPanelTime;
    return panel;
}

void CxHelperFx::showRewardAndLevelUp(const CxMahoReward& reward, float* wait) {
    CxUiNotificationLayer* layer = CxUiNotificationLayer::ref();
    if (!layer) return;
    // Stands in for a missing wait, so the code below can add to *wait without further checks.
    float noWait = 0;
    if (!wait) wait = &noWait;
    const int64_t owned = CxGameEntity::ref()->getItemOwn(kGameItemExperience);
    // The reward is already in `owned`, so it is subtracted to find the earlier total: 500 owned
    // after a gain of 120 means 380 before.
    const int64_t before = owned - reward.experience;
    // Gets the same wait as the level-ups and comes first, so they start from the value it leaves.
    layer->showReward(reward, wait);
    // The levels come from the rules, before and after the gain.
    const uint32_t from = CxGameEntityBase::getLevel(before > 0 ? static_cast<uint32_t>(before) : 0);
    // Totals of zero or less are passed as 0, because a negative number cast to unsigned would
    // become a huge one.
    const uint32_t to = CxGameEntityBase::getLevel(owned > 0 ? static_cast<uint32_t>(owned) : 0);
    // Going from level 3 to 5 announces 4 and 5; with no level gained the loop does not run. Each
    // pass adds 4.8 + 2.0 s, so a wait of 1 becomes 7.8 and then 14.6.
    for (uint32_t level = from + 1; level <= to; ++level) {
        if (eng::LayerColor* levelUp = createLevelUp(level, wait)) layer->addChild(levelUp, 1);
        *wait += kLevelUpPause;
    }
}

eng::LayerColor* CxHelperFx::createLevelUp(uint32_t level, float* wait) {
    // Read before createInstantPanel adds its 4.8 s; read afterwards, the dimming would begin only
    // when the panel had gone.
    const float delay = wait ? *wait : 0;
    eng::LayerColor* layer = createDimLayer();
    ccx::CCxLabelFrame* panel =
        createInstantPanel("", "LV." + std::to_string(level), kJingleLevelUp, nullptr, wait);
    eng::Vec2 at;
    if (panel) {
        layer->addChild(panel, 2);
        // The particles burst from the panel's place. Without a panel the default position is
        // used.
        at = panel->getPosition();
    }
    auto* sparkle = eng::CallFuncN::create([at](eng::Node* node) {
        eng::ParticleSystem* particles = eng::ParticleSystem::create(kParticleLevelUp);
        if (!particles) return;
        particles->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        particles->setPosition(at);
        node->addChild(particles, 1);
    });
    // The steps after the delay last 0.2 + 0.5 + 3.5 + 1.0 = 5.2 s, longer than the panel's 4.8 s,
    // so the panel closes before its parent is removed.
    layer->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), sparkle, eng::FadeTo::create(0.2f, 255), eng::DelayTime::create(0.5f),
        eng::FadeTo::create(3.5f, 0), eng::DelayTime::create(1.0f), eng::RemoveSelf::create()));
    return layer;
}

// Takes no wait: the dimming and the banner start as soon as the returned layer is running in a
// scene.
eng::LayerColor* CxHelperFx::createRoomUnlocked(uint32_t roomId) {
    eng::LayerColor* layer = createDimLayer();
    // These add up to 7.2 s, while the banner needs 5.4 s (0.2 + 5.0 + 0.2), so it has closed
    // before the layer goes.
    layer->runAction(eng::Sequence::create(eng::FadeTo::create(0.2f, 255), eng::DelayTime::create(0.5f),
                                           eng::FadeTo::create(4.5f, 0), eng::DelayTime::create(2.0f),
                                           eng::RemoveSelf::create()));

    eng::Node* name = CxUiDesigner::createRoomName(roomId);
    const eng::Size nameSize = name ? name->getContentSize() : eng::Size::ZERO;
    // The frame grows with the name: one of 200 x 40 gives 500 x 200, with the name at (230, 120)
    // and the caption at (250, 40). Without a name it is 300 x 160.
    const eng::Size size(nameSize.width + 300, nameSize.height + 160);
    const eng::Vec2 half(size.width / 2, size.height / 2);
    ccx::CCxNodeFactoryFrame f;
    f.typeScale9(kDecoFrame, kDecoFrameInsets, size)
        .basepos({ccx::NodeFactory::Center, ccx::NodeFactory::Center})
        .pos(0, 100);
    eng::Node* frame = f.build(layer, 1);
    if (frame) {
        if (name) {
            name->setPosition(half.x - 20, half.y + 20);
            frame->addChild(name);
        }
        f.typeLabelTTF(CxUiFont::kText, 24)
            .textres("txt_room_unlock")
            .color(eng::Color3B::BLACK)
            .pos(half.x, half.y - 60)
            .build(frame, 0);
        // The name and caption are children of the frame, so they unfold and close with it.
        frame->setScale(kFlatX, 0);
        frame->runAction(
            eng::Sequence::create(eng::EaseIn::create(eng::ScaleTo::create(0.2f, 1.0f), 5),
                                  eng::MoveBy::create(5.0f, eng::Vec2(0, 20)),
                                  eng::EaseOut::create(eng::ScaleTo::create(0.2f, kFlatX, 0), 5)));
    }

    if (eng::ParticleSystem* sparks = eng::ParticleSystem::create(kParticleRoomUnlock)) {
        const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
        // Starts 80 below the window's bottom edge, and the variance spreads the sparks half a
        // window width to either side.
        sparks->setPosition(screen->getActiveCenterX(), -80);
        sparks->setPosVar(eng::Vec2(screen->getWinWidth() / 2, 10));
        layer->addChild(sparks, 2);
    }
    ccx::CCxAudioManager::ref()->playEffect(kSoundRoomUnlock);
    return layer;
}
