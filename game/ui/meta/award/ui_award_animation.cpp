// The award window's sequence: the announcement, the rows appearing from the last place up, the
// player's place with its jingle, tint and particles, then the rewards; and the fireworks.
#include <string>

#include "engine/base/blend_func.h"
#include "engine/base/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/app/text/text_format.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_helpers.h"
#include "game/app/helper_audio.h"
#include "game/app/helper_locale.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/meta/award/ui_award_files.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

using namespace CxUiAwardFiles;

// Seat 0 is the player's own. Rows are tagged by seat and not by position, so this number also
// finds the player's row wherever the ranking puts it.
constexpr uint32_t kPlayerSeat = 0;

// The music steps back a little for the jingles.
constexpr float kMusicFade = 0.2f;
constexpr float kMusicVolume = 0.8f;

// The announcement: its text, sizes, margin and moments.
constexpr const char* kAnnounceKey = "txt_result_announce";
constexpr float kAnnounceSizeJapanese = 60;
constexpr float kAnnounceSize = 32;
const ccx::CCxMargin kAnnounceMargin(0, 0, 0, 150);
constexpr float kAnnounceOffsetY = 120;
// The announcement runs from 0.8 s to 0.8 + 2.5 = 3.3 s, with its jingle at 1.0 s, so it is over
// before the earliest row can appear at 4.3 s.
constexpr float kAnnounceDelay = 0.8f;
constexpr float kAnnounceDuration = 2.5f;
constexpr float kAnnounceJingleTime = 1.0f;

// The player's place.
constexpr const char* kRankOfKey = "txt_rank_of";
constexpr float kRankSize = 48;
constexpr float kRankOffsetY = -100;
constexpr float kRankDuration = 5.0f;
constexpr float kPlaceJingleVolume = 0.8f;
// Counted from kPlaceTime: the row's colour changes from 6.3 s to 9.3 s, just past the start of
// the rewards at 9.1 s.
constexpr float kTintDuration = 3.0f;

// The shower starts above the active area's top, across the whole width.
constexpr float kShowerAbove = 60;
// The spread reaches this far both ways from the start point, so the height varies from the active
// area's top edge (60 - 60) to 120 above it.
constexpr float kShowerSpreadY = 60;
// Fireworks follow one another after 0.2 to 0.9 s.
constexpr float kFireworkPause = 0.2f;
constexpr float kFireworkPauseSpread = 0.7f;

}  // namespace

// The reward is tested before the place, so a first place without coins or a ticket still gets the
// loss jingle. Places count from 1 and kJingleWin from 0; a place other than 1 or 2 falls to the
// last entry, so the index stays within the array.
const char* CxUiAwardPopup::getPlaceJingle(const CxMahoGame& game) {
    if (!hasItemReward(game, kPlayerSeat)) return kJingleLoss;
    const int32_t place = game.getRecord().seats[kPlayerSeat].place;
    if (place == 1) return kJingleWin[0];
    if (place == 2) return kJingleWin[1];
    return kJingleWin[2];
}

CxUiPopLabel* CxUiAwardPopup::addPopLabel(const std::string& text, const std::string& textKey, bool fromLeft,
                                          float fontSize, const ccx::CCxMargin& margin, float offsetY,
                                          float delay, float duration) {
    // The text arrives ready to show. The key is attached to the inner label as well; for the
    // player's place it names just the words after the number.
    CxUiPopLabel* label = CxUiPopLabel::create(text, fromLeft, kPopLabelColor, fontSize, margin);
    if (!label) return nullptr;
    ccx::setTextKey(label->getLabel(), textKey);
    addChild(label, kZPopLabel, kTagPopLabel);
    // The show and the removal below start together and must use the same delay and duration: a
    // shorter wait before the removal would cut the label off while it plays.
    label->runShow(offsetY, delay, duration);
    // A pop label stays hidden where it ends; this one goes once it has played.
    label->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay + duration), eng::RemoveSelf::create()));
    // The popup's child list holds the label, which removes itself after delay + duration, so a
    // caller should use the pointer at once and not store it.
    return label;
}

// All delays count from this one call, not from each other, so moving one moment leaves the rest
// in place. The rows must already stand under `parent`, which is why build() calls buildContents()
// first. Without a parent the rows and the tint are skipped, while the labels, jingles, particles
// and the menu's lock still run.
void CxUiAwardPopup::setAnimation(const CxMahoGame& game, eng::Node* parent) {
    if (ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic())
        music->setFadeVolume(kMusicFade, kMusicVolume, false);

    addPopLabel(ccx::CCxGetStr(kAnnounceKey), kAnnounceKey, false,
                CxHelper::isJapanese() ? kAnnounceSizeJapanese : kAnnounceSize, kAnnounceMargin,
                kAnnounceOffsetY, kAnnounceDelay, kAnnounceDuration);
    CxHelper::playEffectDelay(this, kAnnounceJingleTime, kJingleAnnounce, false, 1.0f);

    // The rows appear from the last place up to the first.
    const uint32_t* ranking = game.getRanking();
    // `row` is the position in the ranking and picks the delay; ranking[row] is the seat and picks
    // the node. Four rows appear at 7.1, 6.8, 5.3 and 4.3 s from first to last. With two players
    // the delays of the first two positions apply, so the rows come at 7.1 and 6.8 s.
    for (uint32_t row = 0; row < game.getPlayerCount() && row < CxMahoGame::kMaxPlayers; ++row) {
        // The scroll view keeps its rows in its inner container: a deep search finds them.
        eng::Node* node = parent ? ccx::Node_find(parent, kTagRow + static_cast<int>(ranking[row])) : nullptr;
        if (!node) continue;
        // Hidden at once, or the row would stand in view until its delay ends and the reveal would
        // be lost.
        node->setVisible(false);
        node->runAction(eng::Sequence::create(
            eng::DelayTime::create(kRowsStart + kRowDelays[row]), eng::Show::create(),
            eng::CallFunc::create([] { ccx::CCxAudioManager::ref()->playEffect(kSoundShowRank); })));
    }

    const CxMahoGame::Record::Seat& mine = game.getRecord().seats[kPlayerSeat];
    // The same test chooses the jingle and the row's reward strip, so the shower agrees with both.
    const bool rewarded = hasItemReward(game, kPlayerSeat);
    addPopLabel(ccx::itoStr(mine.place) + ccx::CCxGetStr(kRankOfKey), kRankOfKey, true, kRankSize,
                ccx::CCxMargin(), kRankOffsetY, kPlaceTime, kRankDuration);
    // The jingle follows the place label by 8.1 - 6.3 = 1.8 s.
    CxHelper::playEffectDelay(this, kJingleTime, getPlaceJingle(game), false, kPlaceJingleVolume);

    if (eng::Node* row = parent ? ccx::Node_find(parent, kTagRow + static_cast<int>(kPlayerSeat)) : nullptr) {
        // This node holds just the backing sprites and passes its colour on to them, so the name,
        // crown and numbers of the row keep theirs.
        if (eng::Node* tint = row->getChildByTag(kTagRowTint + static_cast<int>(kPlayerSeat))) {
            const eng::Color3B lit = ccx::getBrightColor3B(ccx::getChromaColor3B(kCxThemeColor), 0.3f);
            ccx::Node_restartAction(tint, kTintActionTag,
                                    eng::Sequence::create(eng::DelayTime::create(kPlaceTime),
                                                          eng::TintTo::create(kTintDuration, lit)));
        }
    }
    // The place and the reward flag are copied into the callback, so it does not read the game's
    // record 6.3 s later.
    const int32_t place = mine.place;
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kPlaceTime),
        eng::CallFunc::create([this, place, rewarded] { addParticle(place, rewarded); })));

    // The rewards fly into the status panel, then the level-ups; OK waits for all of them.
    float wait = kRewardTime;
    // `wait` goes in as the moment the rewards start and is read back afterwards as the moment the
    // menu opens again; the two uses depend on this order.
    CxHelperFx::showRewardAndLevelUp(mine.gameReward, &wait);
    menuEnableTime_ = wait;
    setMenuEnabled(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create([this] {
                                        setMenuEnabled(true);
                                        ccx::CCxAudioManager::ref()->playEffect(kSoundEnable);
                                    })));
}

// The two effects are independent: a first place without a reward gets fireworks and no shower, a
// rewarded second place the shower alone.
void CxUiAwardPopup::addParticle(int32_t place, bool hasReward) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    if (hasReward) {
        if (eng::ParticleSystem* shower = eng::ParticleSystem::create(kParticleShower)) {
            shower->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
            shower->setPosition(screen->getActiveCenterX(), screen->getActiveTop() + kShowerAbove);
            shower->setPosVar(eng::Vec2(screen->getWinWidth() / 2, kShowerSpreadY));
            addChild(shower, kZParticle, kTagParticle);
        }
    }
    if (place == 1) addFirework();
}

// Every call schedules the next one, so a single call starts an endless chain, and a second call
// from outside would run another chain beside it. If the particle file gives no system, the sound
// and the chain still go on.
void CxUiAwardPopup::addFirework() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float width = screen->getWinWidth();
    const float height = screen->getWinHeight();
    if (eng::ParticleSystem* firework = eng::ParticleSystem::create(kParticleFirework)) {
        // The chain has no end of its own, so finished fireworks must remove themselves or they
        // would pile up as children.
        firework->setAutoRemoveOnFinish(true);
        firework->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        firework->setPosition(0, 0);
        const float u1 = eng::rand_0_1();
        const float u2 = eng::rand_0_1();
        // The node stays at the origin and the source moves instead. With a height of 1000 and u2
        // = 0.4, y is 500 + 200 = 700, so bursts stay in the upper half.
        firework->setSourcePosition(eng::Vec2(width * u1, height * 0.5f + u2 * height * 0.5f));
        addChild(firework, kZParticle, kTagParticle);
    }
    ccx::CCxAudioManager::ref()->playEffect(kSoundFirework);
    // A draw of 0.5 gives 0.2 + 0.35 = 0.55 s.
    const float pause = kFireworkPause + kFireworkPauseSpread * eng::rand_0_1();
    runAction(eng::Sequence::create(eng::DelayTime::create(pause),
                                    eng::CallFunc::create([this] { addFirework(); })));
}
