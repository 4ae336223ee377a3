// The result popup's timed pieces: the count-ups, the box's koma, the paradin koma, the crown and
// the wave frames.
#include <cstdio>
#include <string>

#include "engine/base/blend_func.h"
#include "engine/base/random.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_factory.h"
#include "game/app/helper_audio.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// Plays the parts of the result as actions that start after a delay. Those that belong to a moment
// of the whole popup take it from timetable_, which must therefore be filled before they are
// called; the paradin koma and the crown count from their own call, which the row's delayed
// callbacks make at the right time. Numbers go through countUp, and the wave frames serve both the
// winner's level label and the total's frame. Missing nodes are skipped, so a part that can't be
// built leaves the others playing.
constexpr float kCount = 0.6f;
// The box's koma beside the koma score.
constexpr float kBoxKomaScale = 0.3f;
// Nine steps make 1.2 s, the time the koma score takes to count up, so the pile grows along with
// the number.
constexpr float kBoxKomaStep = 0.1333f;
constexpr float kBoxKomaMove = 0.4f;
// The paradin koma.
constexpr float kWalk = 1.2f;
constexpr float kWobble = 0.1f;
constexpr float kWobbleAngle = 20;
// Each wobble has four turns of 0.1 s, so three of them fill the 1.2 s of the walk and the koma
// stands still when it arrives.
constexpr int kWobbles = 3;
constexpr float kLevelShow = 1.4f;
constexpr float kLevelCount = 0.8f;
// Later than the end of the level's count at 1.4 + 0.8 = 2.2 s, so the waves are sized for the
// final text.
constexpr float kLevelWave = 3.2f;
constexpr float kLevelWaveMargin = 10;
constexpr const char* kSmoke = "particle/particle_paradine_smoke.plist";
// The crown.
constexpr const char* kCrown = "gu_res_crown.png";
constexpr const char* kCrownParticle = "particle/particle_crown.plist";
const eng::Color3B kCrownColor(255, 200, 5);
// The wave frames.
constexpr const char* kWaveFrame = "gu_label_frame9_2.png";
const eng::Rect kWaveInsets(16, 16, 32, 32);
constexpr int kWaves = 5;
constexpr float kWaveGrowth = 150;

// The format must take exactly one int; a text longer than 63 characters is cut.
std::string formatInt(const std::string& format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

// A label counting from one value to another, each value shown through the format.
eng::ActionFloat* countUp(eng::Label* label, const std::string& format, int from, int to, float duration) {
    // The callback holds its own copy of the format, because the caller's string may be a
    // temporary that is gone before the first update.
    return eng::ActionFloat::create(
        duration, static_cast<float>(from), static_cast<float>(to), [label, format](float value) {
            // Rounds to the nearest whole number on both sides of zero, since gains can be
            // negative: the cast cuts towards zero, so -7.6 becomes -8.1 and then -8. Adding 0.5
            // to it would give -7.
            const int shown = static_cast<int>(value < 0 ? value - 0.5f : value + 0.5f);
            label->setString(formatInt(format, shown));
        });
}

void addParticle(eng::Node* parent, const char* file, const eng::Vec2& at, int z) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (!particles) return;
    particles->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    particles->setPosition(at);
    // Nobody keeps a pointer to the particles, so they have to remove themselves when they finish.
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, z);
}

}  // namespace

void CxUiMahoResultPopup::runActionForTotalOpes(eng::Label* label, const std::string& format, int from,
                                                int to, bool playSound) {
    if (!label) return;
    // Until the delay is over the label keeps the text its builder gave it, here the score before
    // the round. Show matters just for a label that was built hidden.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(timetable_.total), eng::Show::create(),
                                           countUp(label, format, from, to, kCount)));
    if (playSound) CxHelper::playEffectDelay(label, timetable_.total, kSoundOpesUp, false, 1.0f);
}

void CxUiMahoResultPopup::runActionForGainOpes(eng::Label* label, const std::string& format, int from, int to,
                                               float delay, float duration, bool playSound) {
    if (!label) return;
    // One label can get two of these, as buildRow does for the base and the final amount. They run
    // side by side, so the second must start after the first has ended, or both would write the
    // text in turn.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                           countUp(label, format, from, to, duration)));
    if (playSound) CxHelper::playEffectDelay(label, delay, kSoundOpesUp, false, 1.0f);
}

void CxUiMahoResultPopup::runActionForKomaScore(eng::Node* row, CxUiMahoScore* scoreLabel,
                                                const CxMahoBox& box) {
    if (!row || !scoreLabel) return;
    const uint32_t roomId = game_ ? game_->getRoomId() : 0;
    // Read before the label's delayed move begins, so the pile is placed by the label's starting
    // point.
    const eng::Vec2 at = scoreLabel->getPosition();
    for (int cell = 0; cell < 9; ++cell) {
        CxUiMahoKoma* koma = CxUiMahoKoma::create(box.cells[cell], roomId);
        if (!koma) continue;
        koma->setName(kNameBoxKoma);
        koma->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        koma->setScale(kBoxKomaScale);
        const float rx = eng::rand_minus1_1();
        const float ry = eng::rand_minus1_1();
        // With the label at (500, -65) a koma starts within 5 of (440, -45) and then slides up to
        // 35 sideways and 5 up or down, which spreads the nine into a loose heap.
        koma->setPosition(at.x - 60 + 5 * rx, at.y + 20 + 5 * ry);
        koma->setVisible(false);
        row->addChild(koma, kZBoxKoma);
        const eng::Vec2 move(35 * eng::rand_minus1_1(), 5 * eng::rand_minus1_1());
        // The last koma, cell 8, appears about 1.07 s after the first, and each needs 0.4 s to
        // slide out.
        koma->runAction(eng::Sequence::create(
            eng::DelayTime::create(timetable_.koma + kBoxKomaStep * static_cast<float>(cell)),
            eng::Show::create(), eng::EaseOut::create(eng::MoveBy::create(kBoxKomaMove, move), 2)));
    }
}

void CxUiMahoResultPopup::runActionForParaKoma(eng::Node* row, const eng::Vec2& position,
                                               const CxMahoKoma& koma, int level, bool isWinner) {
    if (!row) return;
    ccx::CCxNodeFactory f;
    // The holder carries koma, smoke and level label, so one move brings all of them in. It starts
    // at x 640 in the row and walks left to the given position.
    eng::Node* holder = f.typeNode().pos(640, 0).build(row, kZParadin);
    if (!holder) return;
    holder->setName(kNameParadin);
    holder->runAction(eng::MoveTo::create(kWalk, position));
    ccx::CCxAudioManager::ref()->playEffect(kSoundParadineFoot);

    addParticle(holder, kSmoke, eng::Vec2(-40, -15), 3);
    if (CxUiMahoKoma* view = CxUiMahoKoma::create(koma, game_ ? game_->getRoomId() : 0)) {
        view->setScale(0.5f);
        // The pivot close to the lower edge makes the koma rock on its foot and not around its
        // middle.
        view->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
        view->setPosition(0, 0);
        holder->addChild(view, 1);
        view->runAction(eng::Repeat::create(
            eng::Sequence::create(
                eng::RotateTo::create(kWobble, -kWobbleAngle), eng::RotateTo::create(kWobble, 0),
                eng::RotateTo::create(kWobble, kWobbleAngle), eng::RotateTo::create(kWobble, 0)),
            kWobbles));
    }

    auto* label = f.typeLabelBMF(CxUiFont::kCaption)
                      .text("LV.0")
                      .color(eng::Color3B::BLACK)
                      .anchor(0, 0)
                      .pos(33, -12)
                      .visible(false)
                      .buildT<eng::Label>(holder, 2);
    if (!label) return;
    label->setName(kNameParadinLevel);
    // The label appears 0.2 s after the walk has ended. Its anchor is its lower left corner, so
    // the text grows to the right when the level gets a second digit.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(kLevelShow), eng::Show::create(),
                                           countUp(label, "LV.%d", 0, level, kLevelCount)));
    // The other top boxes stop here: they get the level without the sound and the waves.
    if (!isWinner) return;
    CxHelper::playEffectDelay(holder, kLevelShow, kSoundOpesUp, false, 1.0f);
    const eng::Color3B tribe = CxUiMahoKoma::getTribeColor(koma.tribe);
    // A second action on the same label, beside the count. The size is read inside the callback
    // because the text is still "LV.0" when this is set up.
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(kLevelWave), eng::CallFunc::create([this, label, tribe] {
            const eng::Size size = label->getContentSize();
            runActionForWaveFrame(
                label, tribe, eng::Size(size.width + kLevelWaveMargin, size.height + kLevelWaveMargin), 1.0f);
        })));
}

void CxUiMahoResultPopup::runActionForRankNo1(eng::Node* row, ccx::CCxLabelFrame* nameLabel) {
    if (!row || !nameLabel) return;
    // The sum is the label's right edge just because the name is anchored at its left end and not
    // scaled; another anchor would shift the crown.
    const eng::Vec2 at(nameLabel->getPositionX() + nameLabel->getContentSize().width + 20,
                       nameLabel->getPositionY() - 8);
    eng::Sprite* crown = eng::Sprite::createWithSpriteFrameName(kCrown);
    if (crown) {
        crown->setName(kNameCrown);
        crown->setColor(kCrownColor);
        crown->setPosition(at);
        row->addChild(crown, kZCrown);
        // The crown stands at full size for 0.15 s, swells to 1.8, shrinks to nothing at 1.05 s
        // and springs back to 1 by 2.85 s. The second burst and sound at 1.1 s fall on its return.
        crown->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.15f),
                                  eng::EaseElasticOut::create(eng::ScaleTo::create(0.3f, 1.8f), 0.2f),
                                  eng::EaseOut::create(eng::ScaleTo::create(0.6f, 0.0f), 2),
                                  eng::EaseElasticOut::create(eng::ScaleTo::create(1.8f, 1.0f), 0.3f)));
    }
    for (float at_s : {0.1f, 1.1f}) {
        row->runAction(eng::Sequence::create(eng::DelayTime::create(at_s), eng::CallFunc::create([row, at] {
                                                 addParticle(row, kCrownParticle, at, kZCrownParticle);
                                             })));
    }
    CxHelper::playEffectDelay(row, 0.1f, kSoundRank1, false, 1.0f);
    CxHelper::playEffectDelay(row, 1.1f, kSoundRank1, false, 0.25f);
}

void CxUiMahoResultPopup::runActionForWaveFrame(eng::Node* node, const eng::Color3B& color,
                                                const eng::Size& size, float duration) {
    if (!node) return;
    // Taken once: the waves stay centred on the size the node has now, even if it changes later.
    const eng::Size nodeSize = node->getContentSize();
    for (int k = 0; k < kWaves; ++k) {
        eng::Scale9Sprite* wave = eng::Scale9Sprite::createWithSpriteFrameName(kWaveFrame, kWaveInsets);
        if (!wave) continue;
        wave->setName(kNameWave);
        wave->setColor(color);
        wave->setContentSize(size);
        wave->setOpacity(0);
        wave->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        wave->setPosition(nodeSize.width / 2, nodeSize.height / 2);
        node->addChild(wave);
        auto grow = [wave, size](float from, float to, float d) {
            return eng::ActionFloat::create(d, from, to, [wave, size](float g) {
                wave->setContentSize(eng::Size(size.width + kWaveGrowth * g, size.height + kWaveGrowth * g));
            });
        };
        const float step = duration / kWaves;
        // Each wave waits k steps before and 5 - k after its growth, so all have the same cycle of
        // twice the duration and keep their distance. For a duration of 1 s, wave 3 waits 0.6,
        // grows for 1.0 and waits 0.4, 2.0 s in all. Growth goes to 30 while fading in and on to
        // 150 while fading out, so the jump back to the first size happens unseen. The loop has no
        // end of its own.
        wave->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(step * static_cast<float>(k)),
            eng::Spawn::create(grow(0, 0.2f, 0.2f * duration), eng::FadeTo::create(0.2f * duration, 255)),
            eng::Spawn::create(grow(0.2f, 1.0f, 0.8f * duration), eng::FadeTo::create(0.8f * duration, 0)),
            eng::DelayTime::create(step * static_cast<float>(kWaves - k)))));
    }
}

void CxUiMahoResultPopup::enableMenu(float delay) {
    // The sound belongs to the same callback as the switch, so it is heard at the moment the
    // buttons start to work.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                                        setMenuEnabled(true);
                                        ccx::CCxAudioManager::ref()->playEffect(kSoundEnable);
                                    })));
}
