// The award scene: its back, the award window over it, and the way out to the title.
#include "game/ui/meta/award/ui_award_scene.h"

#include "engine/render/texture_cache.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/scene/transition.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_layer.h"
#include "framework/ui/touchable_view.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/award/ui_award_files.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"

namespace {

using namespace CxUiAwardFiles;
using ccx::NodeFactory::ActiveMax;
using ccx::NodeFactory::ActiveMin;

// The lower corners stand 80 below the active area, over the advertisement band.
constexpr float kLowerCornerY = -80;

}  // namespace

CxUiAwardScene* CxUiAwardScene::create() {
    return eng::createAutoreleased<CxUiAwardScene>();
}

bool CxUiAwardScene::init() {
    // What the match left in the caches goes before this scene's sheets come.
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // Second on purpose: a cached frame holds its texture, so a texture becomes unused once its
    // frames have gone.
    eng::TextureCache::getInstance()->removeUnusedTextures();
    if (!CxUiCommonScene::init()) return false;
    // Both sheets come before buildBack(), whose corners are already made from a frame name.
    ccx::CCxNodeFactory::spriteframe(kSheetGame);
    ccx::CCxNodeFactory::spriteframe(kSheetAward);
    buildBack();
    overDecor_ = CxUiOverDecor::create();
    // The decoration is optional: without it the scene still opens.
    if (overDecor_) {
        if (eng::Sprite* frame = overDecor_->getFrame())
            frame->runAction(eng::FadeTo::create(kOverDecorFade, kOverDecorOpacity));
        addChild(overDecor_, kZOverDecor);
    }
    // The advertisement's back is a child of the white layer, so it is left out when that layer
    // could not be made.
    if (back_) {
        if (eng::Node* adBack = CxUiDesigner::createAdBack()) back_->addChild(adBack, kZAdBack);
    }
    return true;
}

// Corners are children of the layer and anchored at their own outer corner, so they grow inwards
// from the active area's edges. If the layer fails, the scene goes on without them.
void CxUiAwardScene::buildBack() {
    ccx::CCxNodeFactoryLayer layer;
    back_ = layer.typeColor(eng::Color4B::WHITE).buildT<eng::LayerColor>(this, kZBack);
    if (!back_) return;
    ccx::CCxNodeFactory f;
    // The settings gather in `f` until build() uses them, so this statement and the next belong
    // together and nothing else may be built from `f` in between.
    f.typeSprite(kCornerQuad).basepos({ActiveMin, ActiveMin}).pos(0, kLowerCornerY).anchor(0, 0);
    f.color(kCxThemeColor).build(back_, kZCorner);
    f.typeSprite(kCornerQuad).basepos({ActiveMax, ActiveMin}).pos(0, kLowerCornerY).anchor(1, 0).flip_x(true);
    f.color(kCxThemeColor).build(back_, kZCorner);
    f.typeSprite(kCornerQuad)
        .basepos({ActiveMin, ActiveMax})
        .anchor(0, 1)
        .color(kCxThemeColor)
        .build(back_, kZCorner);
    f.typeSprite(kCornerQuad).basepos({ActiveMax, ActiveMax}).anchor(1, 1).flip_x(true);
    f.color(kCxThemeColor).build(back_, kZCorner);
}

// A second call replaces the popup of the first; a null game leaves everything as it is. The share
// button keeps a plain pointer to the game, so the game must live as long as the popup.
void CxUiAwardScene::showAward(CxMahoGame* game) {
    if (!game) return;
    game_ = game;
    if (popup_) popup_->removeFromParent();
    popup_ = CxUiAwardPopup::create();
    if (!popup_) return;
    addChild(popup_, kZPopup, kTagPopup);
    popup_->build(game);
    // Set after build(), which creates the buttons. The lambda holds the scene, the popup's
    // parent.
    popup_->setButtonCallback(CxUiAwardPopup::kTagOk, [this](eng::Ref*) { onOk(); });
    popup_->setFrontActionMode(kFrontActionMode, kFrontDelay);
    popup_->runShow();
}

// The flag is set in goTitle(), so a second press during the fade neither asks for another
// advertisement nor plays the sound again.
void CxUiAwardScene::onOk() {
    if (leaving_) return;
    showFullAdIfDue();
    goTitle();
    ccx::CCxAudioManager::ref()->playEffect(kSoundForward);
}

// Returns whether an advertisement was requested, not whether one appeared. onOk() ignores the
// result, so leaving does not depend on it.
bool CxUiAwardScene::showFullAdIfDue() {
    if (!game_) return false;
    const CxGameEntityBase* progress = game_->getProgress();
    // A game without a progress of its own is judged by the shared one.
    if (!progress) progress = CxGameEntity::ref();
    if (!progress->isEnabledAdOnAward(game_.get())) return false;
    // A platform without advertisements (the desktop) shows nothing and the award goes on at once.
    ccx::CCxPlatformAccess::ref()->showFullAd(kAdSpot);
    return true;
}

// The flag is tested here too, as this method can be entered without onOk(), and set before the
// rest so that one transition starts at most. The touchable cover then keeps touches and keys from
// the award while the title fades in.
void CxUiAwardScene::goTitle() {
    if (leaving_) return;
    leaving_ = true;
    ccx::CCxNodeFactoryLayer f;
    if (auto* cover = f.typeTouchable().buildT<ccx::CCxTouchableView>(this, kZCover))
        cover->setBlockKeys(true);
    eng::Scene* title = openTitleScene();
    if (!title) return;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kTitleFade, title, eng::Color3B::BLACK));
}

eng::Scene* CxUiAwardScene::openTitleScene() {
    // The title opens on the progress's current area and room, its gate parting after 1 s.
    CxUiTitleScene* title = CxUiTitleScene::create();
    // The splash is set up before the scene is handed to the transition. When the title cannot be
    // created, null is returned and goTitle() starts no transition.
    if (title) title->showGateSplash(1, 1);
    return title;
}
