// The gallery pages of the award: the scene after games played through the rules on the
// demonstration progress, for a first, second, third and last place, with and without a
// level-up, and the share picture of a first place.
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/show/show_demo_progress.h"
#include "game/app/show/show_pages.h"
#include "game/app/start/ui_common_scene.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_item_manager.h"
#include "game/ui/meta/award/show/award_demo_game.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/award/ui_award_scene.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// The rooms the games are played in.
constexpr uint32_t kExpert = 2;  // 30 coins and a ticket for the first, 30 coins for the second
constexpr uint32_t kAcro = 3;    // three rounds; 300, 100 and 50 coins for the first three places

// The game a page shows: its room, its seed and, when not -1, the experience the player holds
// before it (instead of the demonstration's).
struct AwardGame {
    uint32_t roomId;
    long seed;
    int32_t experience = -1;
};

// A game on the demonstration progress (laid out afresh, so that a seed always gives the same
// game and the same rewards), finished and shown in a new award scene.
CxUiAwardScene* buildAward(const AwardGame& which) {
    CxGameEntity* progress = CxGameEntity::ref();
    CxShowDemoProgress::apply(*progress);
    if (which.experience >= 0) progress->getWallet()->setItemOwn(kGameItemExperience, which.experience);
    eng::RefPtr<CxMahoGame> game = CxAwardDemoGame::play(which.roomId, which.seed);
    if (!game) return nullptr;
    CxUiAwardScene* scene = CxUiAwardScene::create();
    if (scene) scene->showAward(game.get());
    return scene;
}

eng::Scene* awardPage(const AwardGame& which) {
    return buildAward(which);
}

// The first place of the expert's room without a level-up: its rewards end at 20.6 s.
const AwardGame kFirst{kExpert, 8};
// The gallery's back.
constexpr eng::Color3B kBackColor{16, 64, 66};
// The moment the share picture is taken, once the rewards have played.
constexpr float kPictureTime = 21.0f;
constexpr const char* kPictureName = "share_picture";

// A page of the picture alone, on the gallery's dark back, with a caption.
eng::Scene* pictureScene(eng::Image* picture) {
    CxUiCommonScene* page = CxUiCommonScene::create();
    if (!page) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    page->addChild(eng::LayerColor::create(eng::Color4B(kBackColor, 255)), 0);
    eng::Texture* texture =
        picture ? eng::TextureCache::getInstance()->addImage(picture, "award-share-picture") : nullptr;
    if (eng::Sprite* sprite = texture ? eng::Sprite::createWithTexture(texture) : nullptr) {
        sprite->setName(kPictureName);
        sprite->setPosition(screen->getActiveCenterX(), screen->getActiveCenterY());
        page->addChild(sprite, 1);
    }
    const char* caption =
        picture ? "award share picture: what a share of the first place sends" : "no picture was captured";
    if (eng::Label* label = eng::Label::createWithTTF(caption, CxUiFont::kText, 22)) {
        label->setName("caption");
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(20, screen->getActiveTop() - 24);
        page->addChild(label, 2);
    }
    return page;
}

// The award of `kFirst`; at `kPictureTime` its share picture replaces it, alone on a page.
eng::Scene* pictureAfterAward() {
    CxUiAwardScene* award = buildAward(kFirst);
    if (!award) return nullptr;
    award->runAction(eng::Sequence::create(
        eng::DelayTime::create(kPictureTime), eng::CallFuncN::create([](eng::Node* node) {
            auto* scene = static_cast<CxUiAwardScene*>(node);
            eng::Image* picture = scene->getPopup() ? scene->getPopup()->getSharePicture() : nullptr;
            eng::Scene* page = pictureScene(picture);
            if (!page) return;
            eng::Director::getInstance()->replaceScene(page);
        })));
    return award;
}

const CxShowPageRegistration kAwardFirst{
    {"award-first",
     "the award of a first place (expert's room, seed 8): 30 coins and a ticket, fireworks; OK at 20.6 s",
     [] { return awardPage(kFirst); }}};

const CxShowPageRegistration kAwardFirstLevelUp{
    {"award-first-levelup",
     "the award of a first place (acrobats' room, seed 4): 300 coins and level 7; OK at 23.9 s", [] {
         return awardPage({kAcro, 4});
     }}};

const CxShowPageRegistration kAwardSecond{
    {"award-second",
     "the award of a second place (acrobats' room, seed 7): 100 coins, the shower; OK at 17.1 s", [] {
         return awardPage({kAcro, 7});
     }}};

const CxShowPageRegistration kAwardSecondLevelUp{
    {"award-second-levelup",
     "the award of a second place (acrobats' room, seed 74): 100 coins and level 7; OK at 23.9 s", [] {
         return awardPage({kAcro, 74});
     }}};

const CxShowPageRegistration kAwardThird{
    {"award-third", "the award of a third place (acrobats' room, seed 2): 50 coins; OK at 17.1 s", [] {
         return awardPage({kAcro, 2});
     }}};

const CxShowPageRegistration kAwardLast{
    {"award-last",
     "the award of a last place (expert's room, seed 6): nothing won, the loss jingle; OK at 13.6 s", [] {
         return awardPage({kExpert, 6});
     }}};

const CxShowPageRegistration kAwardLastLevelUp{{"award-last-levelup",
                                                "the award of a last place (acrobats' room, seed 1) with 108 "
                                                "000 experience before the game: level 7; OK "
                                                "at 20.4 s",
                                                [] {
                                                    return awardPage({kAcro, 1, 108000});
                                                }}};

const CxShowPageRegistration kAwardPicture{
    {"award-share-picture",
     "the share picture of award-first, captured at 21 s without the over decoration and the notifications",
     pictureAfterAward}};

}  // namespace
