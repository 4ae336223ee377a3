// The title scene: set-up, background, the area maps and their slide, gates, pop labels, music,
// the per-frame draw and the restart.
#include "game/ui/meta/title/ui_title_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/random.h"
#include "engine/menu/menu.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_layer.h"
#include "game/app/helper_cover.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_area.h"
#include "game/match/maho_random.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/title/ui_title_key_focus.h"
#include "game/ui/meta/title/ui_title_map_layer.h"
#include "game/ui/meta/title/ui_title_menu_layer.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_status_panel.h"

namespace {

using ccx::CCxNodeFactory;

constexpr const char* kBackFrame = "tu_back01.png";
constexpr const char* kCornerFrame = "gu_back02_quad.png";
// The upper corners stand this far above the active area's top.
constexpr float kUpperCornerRise = 80;
// The over decoration's frame settles at this opacity over 8 s.
constexpr uint8_t kOverDecorOpacity = 100;
constexpr float kOverDecorFade = 8.0f;
// The black that the title opens from.
constexpr float kIntroFade = 2.0f;
const eng::Color3B kPopLabelColor(160, 0, 100);
// A save that could not be written (a full disk, a read-only folder), told on the next title.
constexpr const char* kSaveFailedKey = "msg_save_failed";
constexpr float kSaveFailedOffsetY = 200;
// The tag of the area tints on the background and the corners (a new area's replaces them).
constexpr int kTintActionTag = 2010;

eng::Color3B toEngine(const ccx::Color3B& c) {
    return eng::Color3B(c.r, c.g, c.b);
}

// A rectangle grown by `margin` on every side (shrunk for a negative margin).
eng::Rect enlarge(const eng::Rect& rect, float margin) {
    // The origin moves by the margin and the size changes by twice that, which keeps the centre in
    // place. With margin -1, a 100 x 50 rectangle at (10, 20) becomes 98 x 48 at (11, 21).
    return eng::Rect(rect.origin.x - margin, rect.origin.y - margin, rect.size.width + 2 * margin,
                     rect.size.height + 2 * margin);
}

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

}  // namespace

// --- The match scene -------------------------------------------------------------------------------

CxUiTitleScene::MatchSceneFactory& CxUiTitleScene::matchSceneFactory() {
    // Created on the first call, so it can be set at any point of the start-up, whatever the order
    // in which files initialise their globals. It is returned by reference because the setter
    // assigns through it; it is empty until then.
    static MatchSceneFactory factory;  // kept for the whole process
    return factory;
}

void CxUiTitleScene::setMatchSceneFactory(MatchSceneFactory factory) {
    matchSceneFactory() = std::move(factory);
}

bool CxUiTitleScene::hasMatchSceneFactory() {
    return static_cast<bool>(matchSceneFactory());
}

// --- Set-up ----------------------------------------------------------------------------------------

CxUiTitleScene* CxUiTitleScene::create() {
    return eng::createAutoreleased<CxUiTitleScene>();
}

// The splash is a child added once `init` has succeeded, so a title made with plain `create` opens
// without it.
CxUiTitleScene* CxUiTitleScene::createOpening() {
    CxUiTitleScene* title = create();
    if (title) title->showGateSplash(0, 1);
    return title;
}

// The order matters. The sheets must be loaded before any sprite asks for a frame by name, and the
// status panel and the background must exist before the first map, because `createMapLayer`
// updates the one and tints the other.
bool CxUiTitleScene::init() {
    if (!CxUiCommonScene::init()) return false;
    // Unused frames go before textures, since a cached frame keeps its texture in use. Both go
    // before the sheets are loaded, or the new frames, which nothing uses yet, would be dropped
    // too.
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    for (const char* sheet : kSheets) CCxNodeFactory::spriteframe(sheet);

    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    statusPanel_ = CxUiStatusPanel::create();
    if (statusPanel_) {
        statusPanel_->setAnchorPoint(eng::Vec2(0.5f, 0));
        statusPanel_->setPosition(screen->getActiveCenterX(), screen->getActiveBottom());
        addChild(statusPanel_, kZStatus);
    }

    CxGameEntity* progress = CxGameEntity::ref();
    createBackGround();
    // A saved area that names no area (an edited file) would leave the title without a map: the
    // current room's area, else the first, stands in.
    int32_t areaId = progress->current_area_id;
    // The sign is tested before the cast: -1 would otherwise turn into a huge unsigned id. If even
    // the first area is missing, `areaId` ends as -1 and the title opens without a map.
    if (areaId <= 0 || !CxMahoArea::getWithId(static_cast<uint32_t>(areaId))) {
        const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(progress->current_room_id);
        if (!area) area = CxMahoArea::getWithIndex(0);
        areaId = area ? static_cast<int32_t>(area->id) : -1;
    }
    if (areaId > 0) createMapLayer(static_cast<uint32_t>(areaId));
    createMenuLayer();

    // With a protected progress the error is shown on each title. While the query has not been
    // shown yet, `init` ends here, still successfully: the failed-save label, the review request
    // and the music are all passed over.
    if (progress->isProtected()) {
        showLoadError();
        if (!progress->loadErrorQueryShown) {
            showLoadErrorQuery();
            return true;
        }
    }
    if (progress->hasFailedSave() && !progress->saveFailureShown) {
        // Once a run: the game goes on, and each later save tries again.
        progress->saveFailureShown = true;
        // The side is given, so this label takes no number from the game's random sequence, unlike
        // the overload without `fromLeft`.
        showPopLabel(kSaveFailedKey, kSaveFailedOffsetY, true);
    }
    if (progress->isNeedRequestReview()) {
        scheduleOnce([this](float dt) { showReviewQuery(dt); }, kReviewDelay, kReviewKey);
    }
    startMusic();
    return true;
}

// Music that is already playing is faded over to the title's; otherwise the title's is set as the
// next to play. Without a music channel the title stays silent.
void CxUiTitleScene::startMusic() {
    ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic();
    if (!music) return;
    if (music->isPlaying()) {
        music->setFadeAndPlay(3.0f, 4.5f, kMusic, true, 1.0f);
    } else {
        music->setNextPlay(1.0f, kMusic, true, nullptr);
    }
}

// The per-frame update begins only once the transition into the title is over.
void CxUiTitleScene::onEnterTransitionDidFinish() {
    CxUiCommonScene::onEnterTransitionDidFinish();
    scheduleUpdate();
}

// The number drawn is thrown away; the point is to move the sequence on. Where it stands when
// something else draws from it thus depends on how many frames the title has been up.
void CxUiTitleScene::update(float) {
    CxMahoRandom::next();
}

void CxUiTitleScene::createBackGround() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName(kBackFrame)) {
        // One pixel in from every edge, so the stretched picture never samples past its frame.
        const eng::Rect rect = enlarge(back->getTextureRect(), -1);
        // The shrunk size is passed along with the rectangle, and the rotation flag is kept
        // because the frame may lie turned in its sheet.
        back->setTextureRect(rect, back->isTextureRectRotated(), rect.size);
        screen->fitSpriteInWindowShowAll(back);
        // Black is only the starting colour: `createMapLayer` finds this sprite by its tag and
        // tints it to the area's colour.
        back->setColor(eng::Color3B::BLACK);
        addChild(back, kZBack, kTagBack);
    }

    // The four corners hang on one node that passes its colour down, so a single tint on that node
    // recolours them all. Without the cascade they would stay white.
    CCxNodeFactory f;
    eng::Node* corners =
        f.typeNode().color(eng::Color3B::WHITE).cascade_color(true).build(this, kZCorners, kTagCorners);
    const float left = 0;
    const float right = screen->getWinWidth();
    const float bottom = screen->getActiveBottom();
    const float top = screen->getActiveTop() + kUpperCornerRise;
    // One picture serves all four corners. It is drawn as it is at the lower left, mirrored in x
    // on the right and in y at the top, each time anchored at its own outer corner.
    f.typeSprite(kCornerFrame).pos(left, bottom).anchor(0, 0).build(corners);
    f.typeSprite(kCornerFrame).pos(right, bottom).anchor(1, 0).flip_x(true).build(corners);
    f.typeSprite(kCornerFrame).pos(left, top).anchor(0, 1).flip_y(true).build(corners);
    f.typeSprite(kCornerFrame).pos(right, top).anchor(1, 1).flip_x(true).flip_y(true).build(corners);

    if (CxUiOverDecor* decor = CxUiOverDecor::create()) {
        if (eng::Sprite* frame = decor->getFrame()) {
            // The frame settles at 100 of 255, about 39 % opaque.
            frame->runAction(eng::FadeTo::create(kOverDecorFade, kOverDecorOpacity));
        }
        addChild(decor, kZOverDecor);
    }

    eng::LayerColor* intro =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), screen->getWinWidth(), screen->getWinHeight());
    if (intro) {
        intro->runAction(eng::Sequence::create(eng::FadeOut::create(kIntroFade), eng::RemoveSelf::create()));
        addChild(intro, kZIntro);
    }
}

// --- Maps ------------------------------------------------------------------------------------------

void CxUiTitleScene::createMapLayer(uint32_t areaId) {
    const CxMahoArea::Area* area = CxMahoArea::getWithId(areaId);
    // An unknown area changes nothing: the map on show stays, and so do the tints.
    if (!area) return;
    CxUiTitleMapLayer* layer = CxUiTitleMapLayer::create();
    if (!layer) return;
    // `connectMap` looks the buttons up by tag, so the map must be built before it runs. Building
    // also makes this the progress's current area, which is why the status panel's area name is
    // refreshed only afterwards.
    layer->build(areaId);
    // While the maps slide, the old layer is still a child with this same tag, so a lookup by tag
    // is ambiguous then. `mapLayer_` is what tells the current one.
    addChild(layer, kZMap, kTagMapLayer);
    if (CxGameEntity::ref()->isGuideOnTitle()) layer->showFirstGuide();
    if (statusPanel_) statusPanel_->updateAreaName();
    connectMap(layer, areaId);
    if (eng::Node* back = getChildByTag(kTagBack)) {
        // Restarting under one tag keeps two tints from pulling at the same node when areas change
        // quickly. The corners can share the tag because actions belong to their own node.
        ccx::Node_restartAction(back, kTintActionTag, eng::TintTo::create(kTintTime, toEngine(area->color)));
    }
    if (eng::Node* corners = getChildByTag(kTagCorners)) {
        ccx::Node_restartAction(corners, kTintActionTag,
                                eng::TintTo::create(kTintTime, toEngine(area->color2)));
    }
    replaceMapLayer(layer, areaId);
}

// Gives the buttons of a built map their actions. Tags are a base plus an id, so room 6 is 3206
// and the gate to area 2 is 3102. The callbacks hold copies of ids and levels, not references into
// the area table.
void CxUiTitleScene::connectMap(CxUiTitleMapLayer* layer, uint32_t areaId) {
    const CxMahoArea::Area* area = CxMahoArea::getWithId(areaId);
    eng::Menu* menu = layer->getMenu();
    if (!area || !menu) return;
    for (const CxMahoArea::RoomPlace& place : area->rooms) {
        // The first negative id ends the list; entries behind it are not read. Gates and bonuses
        // end the same way.
        if (place.roomId < 0) break;
        const auto roomId = static_cast<uint32_t>(place.roomId);
        ccx::MenuItem_setCallback(
            menu, CxUiTitleMapLayer::kTagRoomBase + place.roomId,
            [this, roomId](eng::Ref*) {
                // The record is looked up at the press, not when the map is built, so the lock
                // state is the current one. A room without a record is treated as locked.
                const CxGameEntityBase::RoomRecord* record = CxGameEntity::ref()->getRoomRecord(roomId);
                if (record && record->lock_state == 1) {
                    showRoom(roomId);
                } else {
                    showRoomLocked(roomId);
                }
                playEffect(kSoundForward);
            },
            0);
    }
    for (const CxMahoArea::Gate& gate : area->gates) {
        if (gate.areaId < 0) break;
        const int32_t level = gate.level;
        const auto target = static_cast<uint32_t>(gate.areaId);
        ccx::MenuItem_setCallback(
            menu, CxUiTitleMapLayer::kTagGateBase + gate.areaId,
            [this, level, target](eng::Ref*) {
                checkAndCreateMapLayer(level, target);
                playEffect(kSoundForward);
            },
            0);
    }
    for (const CxMahoArea::Bonus& bonus : area->bonuses) {
        if (bonus.kind < 0) break;
        // Only the coin has an action here. Other kinds are stepped over without ending the loop,
        // since a coin may follow them.
        if (bonus.kind != CxMahoArea::kBonusCoin) continue;
        ccx::MenuItem_setCallback(
            menu, CxUiTitleMapLayer::kTagBonusCoin, [this](eng::Ref* sender) { onBonusCoin(sender); }, 0);
    }
}

void CxUiTitleScene::replaceMapLayer(CxUiTitleMapLayer* layer, uint32_t areaId) {
    // `mapLayer_` is switched before anything else, so it already names the new map during the
    // slide. The first map has no predecessor and stays where it is, without a slide.
    CxUiTitleMapLayer* old = mapLayer_;
    mapLayer_ = layer;
    if (!old) return;
    const bool keyFocus = old->isKeyFocusShown();
    const CxMahoArea::Area* from = CxMahoArea::getWithId(old->getAreaId());
    const CxMahoArea::Area* to = CxMahoArea::getWithId(areaId);
    float dx = 0;
    float dy = 0;
    // When the area is the same, or either one is unknown, both differences stay 0 and the new map
    // replaces the old one without sliding.
    if (from && to && old->getAreaId() != areaId) {
        dx = to->worldX - from->worldX;
        dy = to->worldY - from->worldY;
    }
    const float larger = std::max(std::fabs(dx), std::fabs(dy));
    if (larger <= 0) {
        // The same area (a room was unlocked): in place, at once.
        layer->setPosition(eng::Vec2::ZERO);
        old->removeFromParent();
        if (keyFocus) layer->showKeyFocus(old->getKeyFocus() ? old->getKeyFocus()->getTargetTag() : -1);
        return;
    }
    // Normalised, then divided by the larger component: that one becomes exactly +-1, and the
    // new map comes in from that edge of the window.
    dx /= larger;
    dy /= larger;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    // For a step of (3, -2) in the world, `larger` is 3 and the direction becomes (1, -0.67). In a
    // 640 x 960 window the new map then starts at about (640, -640), and the old one leaves
    // towards (-640, 640).
    const eng::Vec2 offset(screen->getWinWidth() * dx, screen->getWinHeight() * dy);
    layer->setPosition(offset);
    // Both maps are off during the slide, so neither touches nor keys can press a moving button.
    layer->setEnabled(false);
    layer->runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::MoveTo::create(kMapSlideTime, eng::Vec2::ZERO), kMapSlideRate),
        eng::CallFunc::create([layer, this] {
            // A game that started during the slide keeps the new map off.
            if (!leavingForGame_) layer->setEnabled(true);
        }),
        nullptr));
    old->setEnabled(false);
    // Same time and same easing as the new map, so the two keep a constant distance and move as
    // one sheet. The old layer removes itself at the end.
    old->runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::MoveTo::create(kMapSlideTime, -offset), kMapSlideRate),
        eng::RemoveSelf::create(), nullptr));
    // Keys carry on where they were: on the gate back to the area just left.
    if (keyFocus) layer->showKeyFocus(CxUiTitleMapLayer::kTagGateBase + static_cast<int>(old->getAreaId()));
}

bool CxUiTitleScene::checkAndCreateMapLayer(int32_t levelNeeded, uint32_t areaId) {
    // Both sides are compared as signed 64-bit values, so a negative requirement is met by any
    // level instead of wrapping to a huge number. A level equal to the requirement is enough.
    if (static_cast<int64_t>(CxGameEntity::ref()->getLevel()) >= levelNeeded) {
        createMapLayer(areaId);
        // True says only that the level sufficed; `createMapLayer` may still have found no such
        // area.
        return true;
    }
    // The height varies between -97 and 103, so labels from repeated presses seldom cover each
    // other: a draw of 0.5 gives 3 - 50 = -47.
    showPopLabel("msg_lack_level", 3 - 100 * eng::random(-1.0f, 1.0f));
    return false;
}

// --- Messages, splash, restart ---------------------------------------------------------------------

void CxUiTitleScene::showPopLabel(const std::string& key, float offsetY) {
    // The lowest bit picks the side: an even number comes from the left. This takes one number
    // from the game's sequence.
    showPopLabel(key, offsetY, (CxMahoRandom::next() & 1) == 0);
}

// Each call adds a label of its own and leaves earlier ones alone, so several can be on screen
// under the same tag.
void CxUiTitleScene::showPopLabel(const std::string& key, float offsetY, bool fromLeft) {
    CxUiPopLabel* label = CxUiPopLabel::create(ccx::CCxGetStr(key), fromLeft, kPopLabelColor,
                                               kPopLabelFontSize, ccx::CCxMargin());
    if (!label) return;
    // The label shows only the looked-up text, so the key is noted on it and on its inner text
    // node as well.
    ccx::setTextKey(label, key);
    if (eng::Node* text = label->getLabel()) ccx::setTextKey(text, key);
    addChild(label, kZPopLabel, kTagPopLabel);
    label->runShow(offsetY, 0, kPopLabelTime);
    // Hidden after its show; nothing else would ever take it away.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(kPopLabelTime + 0.1f),
                                           eng::RemoveSelf::create(), nullptr));
}

void CxUiTitleScene::showGateSplash(float delay, float duration) {
    if (eng::Layer* splash = CxHelperFx::showGateSplash(delay, duration)) addChild(splash, kZGateSplash);
}

// The cover and the splash go up at once, and the scene is replaced only after `kRestartDelay`.
// Until then this title stays the running scene.
void CxUiTitleScene::finishRestart() {
    if (ccx::CCxTouchableView* cover = CxHelper::createCover(kQuitCoverTime, nullptr))
        addChild(cover, kZQuitCover);
    showGateSplash(-1, 0);
    // Stopped here so that the new title's `startMusic` finds nothing playing and does not fade
    // over from the old music.
    if (ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic()) music->stop();
    // On the progress, which outlives this scene: the new title replaces it.
    eng::Director::getInstance()->getScheduler()->scheduleOnce(
        [](float) {
            // The new title is fully set up while the old one is still running, so what the old
            // one uses survives the clean-up in `init`. The callback captures nothing of this
            // scene. If creation fails, the old scene stays, behind its cover.
            CxUiTitleScene* title = CxUiTitleScene::create();
            if (!title) return;
            title->showGateSplash(0, 1);
            eng::Director::getInstance()->replaceScene(title);
        },
        CxGameEntity::ref(), kRestartDelay, false, kRestartKey);
}

namespace {

// Set up with the program's globals, when no title can be built yet; it therefore holds a function
// that makes one when asked. The cast gives that function the return type `eng::Scene*`.
const CxShowPageRegistration kTitlePage{
    {"title", "the title on the current area: the map, the status panel and the menu",
     [] { return static_cast<eng::Scene*>(CxUiTitleScene::createOpening()); }}};

}  // namespace
