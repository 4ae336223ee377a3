// The koma view: the sprites of a face or a rear, and the tilt that squashes and shades them.
#include "game/ui/match/table/ui_maho_koma.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "game/match/maho_room.h"

namespace {

// Draws a koma as a face node holding its sprites, with optional side, shine and hollow sprites
// next to it. Replacing the face leaves those three in place, and the tilt then scales, shades and
// moves whichever parts exist. The flip animation feeds angles into that same tilt method frame by
// frame. The face has to be set before the hollow is asked for, since a koma without a shown face
// gets none.
constexpr const char* kSideFrame = "koma_side_base.png";
constexpr const char* kShineFrame = "koma_shine.png";
constexpr const char* kHollowFrame = "koma_hollow.png";
// Frame names built from a koma's words end so.
constexpr const char* kFrameExtension = ".png";

float sinDegrees(float degrees) {
    return std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
}

// Clamped before the cast, because converting a float outside the range of uint8_t is undefined.
uint8_t toLevel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

eng::Color3B grey(float level) {
    const uint8_t v = toLevel(level);
    return eng::Color3B(v, v, v);
}

/// A sprite of a frame anchored at its lower left corner, or none when the sheet lacks it.
eng::Sprite* cornerSprite(const std::string& frame) {
    eng::Sprite* sprite = frame.empty() ? nullptr : eng::Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setAnchorPoint(eng::Vec2(0, 0));
    return sprite;
}

}  // namespace

CxUiMahoKoma* CxUiMahoKoma::create(const CxMahoKoma& koma, uint32_t roomId) {
    return eng::createAutoreleased<CxUiMahoKoma>(koma, roomId);
}

bool CxUiMahoKoma::init(const CxMahoKoma& koma, uint32_t roomId) {
    if (!eng::Node::init()) return false;
    // Stored before the face is built, since the rear picture is looked up by room.
    roomId_ = roomId;
    // A tint of the koma (its item disabled, a fade of the stock) reaches the face.
    setCascadeColorEnabled(true);
    addFace(koma);
    return true;
}

eng::Color3B CxUiMahoKoma::getTribeColor(int tribe) {
    switch (tribe) {
        case 0:
            return eng::Color3B(67, 236, 0);
        case 1:
            return eng::Color3B(255, 0, 114);
        case 2:
            return eng::Color3B(200, 9, 255);
        case 3:
            return eng::Color3B(248, 204, 0);
        case 4:
            return eng::Color3B(0, 223, 255);
        default:
            return eng::Color3B(0, 0, 0);
    }
}

std::string CxUiMahoKoma::getInnerImageName(int tribe) {
    // A tribe without a word gives an empty name, which cornerSprite() turns into no sprite
    // instead of a failed lookup.
    const std::string word = CxMahoKoma::getTribeWord(tribe);
    return word.empty() ? "" : "koma_tribe_" + word + "_inner" + kFrameExtension;
}

std::string CxUiMahoKoma::getBaseImageName(int tribe) {
    const std::string word = CxMahoKoma::getTribeWord(tribe);
    return word.empty() ? "" : "koma_tribe_" + word + "_base" + kFrameExtension;
}

std::string CxUiMahoKoma::getVocationImageName(int vocation) {
    const std::string word = CxMahoKoma::getVocationWord(vocation);
    return word.empty() ? "" : "koma_voc_" + word + kFrameExtension;
}

std::string CxUiMahoKoma::getGradeImageName(int grade) {
    if (grade < 0 || grade >= CxMahoKoma::kGradeCount) return "";
    // Grades count from 0 and the pictures from 1, so grade 0 gives koma_grade_1.png. Adding to
    // '1' yields a single digit, which holds up to grade 8.
    return std::string("koma_grade_") + static_cast<char>('1' + grade) + kFrameExtension;
}

std::string CxUiMahoKoma::getRearImageName(uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    return room ? room->getKomaRearImageName() : "";
}

void CxUiMahoKoma::removeSprite(eng::Sprite*& slot) {
    if (slot) slot->removeFromParent();
    slot = nullptr;
}

void CxUiMahoKoma::clearKoma() {
    tribe_ = CxMahoKoma::kNone;
    grade_ = CxMahoKoma::kNone;
    faceShown_ = false;
    if (face_) face_->removeFromParent();
    face_ = nullptr;
    // These sprites are children of the face and left the tree with it, so their pointers are
    // dropped together. The side, shine and hollow belong to the koma node and stay.
    inner_ = base_ = vocation_ = gradeSprite_ = rear_ = nullptr;
}

void CxUiMahoKoma::addFace(const CxMahoKoma& koma) {
    clearKoma();
    // kNone is accepted as "not known". Any other value out of range leaves the koma empty, with
    // size zero and the tribe and grade reset by clearKoma().
    const bool tribeOk = koma.tribe < CxMahoKoma::kTribeCount || koma.tribe == CxMahoKoma::kNone;
    const bool vocationOk = koma.vocation < CxMahoKoma::kVocationCount || koma.vocation == CxMahoKoma::kNone;
    if (!tribeOk || !vocationOk) {
        setContentSize(eng::Size::ZERO);
        return;
    }

    face_ = eng::Node::create();
    face_->setAnchorPoint(eng::Vec2(0, 0));
    face_->setCascadeColorEnabled(true);
    face_->setCascadeOpacityEnabled(childrenOpacity_);
    addChild(face_, kZFace);

    // No tribe means the koma is seen from behind, so the rear picture of its room stands in for
    // the inner and base sprites.
    if (koma.tribe == CxMahoKoma::kNone) {
        rear_ = cornerSprite(getRearImageName(roomId_));
        if (rear_) {
            face_->addChild(rear_, kZInner);
            face_->setContentSize(rear_->getContentSize());
        }
    } else {
        inner_ = cornerSprite(getInnerImageName(koma.tribe));
        base_ = cornerSprite(getBaseImageName(koma.tribe));
        if (inner_) face_->addChild(inner_, kZInner);
        if (base_) {
            face_->addChild(base_, kZBase);
            face_->setContentSize(base_->getContentSize());
        }
        faceShown_ = true;
    }
    // The node takes the size of the base or rear sprite, so layout code sees the koma's real
    // extent.
    setContentSize(face_->getContentSize());

    // Vocation and grade are tested apart from the tribe, so a rear can carry either mark when it
    // is known.
    if (koma.vocation != CxMahoKoma::kNone) {
        vocation_ = eng::Sprite::createWithSpriteFrameName(getVocationImageName(koma.vocation));
        if (vocation_) {
            vocation_->setPosition(kVocationX, kVocationY);
            vocation_->setColor(eng::Color3B::BLACK);
            face_->addChild(vocation_, kZVocation);
        }
    }
    if (koma.grade != CxMahoKoma::kNone) {
        gradeSprite_ = eng::Sprite::createWithSpriteFrameName(getGradeImageName(koma.grade));
        if (gradeSprite_) {
            gradeSprite_->setPosition(kGradeX, kGradeY);
            gradeSprite_->setColor(eng::Color3B::BLACK);
            face_->addChild(gradeSprite_, kZGrade);
        }
    }
    // A new face starts with fresh sprites, so the setting chosen earlier through
    // setChildrenOpacityEnabled() is applied again here.
    for (eng::Node* child : face_->getChildren()) child->setCascadeOpacityEnabled(childrenOpacity_);
    tribe_ = koma.tribe;
    grade_ = koma.grade;
}

void CxUiMahoKoma::addSide() {
    removeSprite(side_);
    side_ = cornerSprite(kSideFrame);
    if (!side_) return;
    side_->setColor(kSideColor);
    side_->setPosition(sidePosition_);
    side_->setCascadeOpacityEnabled(childrenOpacity_);
    addChild(side_, kZSide);
}

void CxUiMahoKoma::addShine() {
    removeSprite(shine_);
    shine_ = cornerSprite(kShineFrame);
    if (!shine_) return;
    // Starts invisible; setRotateAxisX() gives it its opacity.
    shine_->setOpacity(0);
    shine_->setCascadeOpacityEnabled(childrenOpacity_);
    addChild(shine_, kZShine);
}

void CxUiMahoKoma::addHollow() {
    // The old hollow goes before the face is checked, so calling this on a koma showing its rear
    // just removes it.
    removeSprite(hollow_);
    if (!faceShown_) return;
    hollow_ = cornerSprite(kHollowFrame);
    if (!hollow_) return;
    hollow_->setOpacity(0);
    hollow_->setCascadeOpacityEnabled(childrenOpacity_);
    addChild(hollow_, kZHollow);
}

void CxUiMahoKoma::setChildrenOpacityEnabled(bool enabled) {
    // Remembered as well as applied, because faces and sprites added later read it.
    childrenOpacity_ = enabled;
    setCascadeOpacityEnabled(enabled);
    if (face_) {
        face_->setCascadeOpacityEnabled(enabled);
        for (eng::Node* child : face_->getChildren()) child->setCascadeOpacityEnabled(enabled);
    }
    for (eng::Sprite* sprite : {side_, shine_, hollow_}) {
        if (sprite) sprite->setCascadeOpacityEnabled(enabled);
    }
}

void CxUiMahoKoma::setSidePosition(const eng::Vec2& pos) {
    // Kept even without a side sprite: addSide() places the sprite by it, and the tilt uses its y
    // as the rest height.
    sidePosition_ = pos;
    if (side_) side_->setPosition(pos);
}

// Poses the koma for an angle from 0 to 270 degrees: it opens from flat to full height by 90,
// stays at full height to 180 and closes again by 270. The formulas meet at the borders, so
// nothing jumps: at 90 the side has level 232 and height S from both, at 180 level 120 and height
// -S. Above 270 the scale and levels go back to their defaults and the side stays at its height.
void CxUiMahoKoma::setRotateAxisX(float a) {
    const float S = sidePosition_.y;
    const float sinA = sinDegrees(a);
    float scaleY = 1;
    float faceLevel = 255;
    float sideLevel = 255;
    float sideY = side_ ? side_->getPositionY() : S;
    float shine = 0;
    if (a < 90) {
        // At 30 degrees the sine is 0.5, so the koma is half high, the face level is 159 after
        // truncation and the side sits at S + 5.
        scaleY = sinA;
        faceLevel = 64 + 191 * sinA;
        sideLevel = 255 - 23 * sinA;
        sideY = S + 10 - 10 * sinA;
    } else if (a <= 180) {
        faceLevel = 255;
        sideLevel = 120 + 112 * sinA;
        // Carries the side from S at 90 degrees to -S at 180, from one edge of the koma towards
        // the other.
        sideY = 2 * S * sinA - S;
        // A peak between two zeros: nothing at 90 and 180 degrees, and the full 220 at 150, where
        // the sine is 0.5.
        shine = 220 * 2 * (0.5f - std::abs(0.5f - sinA));
    } else if (a <= 270) {
        // The sine is negative here, so rise falls from 1 at 180 degrees to 0 at 270. At 210 it is
        // 0.5, giving half height and a side at -S - 5.
        const float rise = 1 + sinA;
        scaleY = rise;
        faceLevel = 160 + 95 * rise;
        sideLevel = 255 - 135 * rise;
        sideY = (-10 - S) + 10 * rise;
    }

    // All four are anchored at their lower left corner, so they shrink towards the same bottom
    // edge and stay aligned.
    for (eng::Node* node : {static_cast<eng::Node*>(side_), static_cast<eng::Node*>(shine_),
                            static_cast<eng::Node*>(hollow_), face_}) {
        if (node) node->setScale(1, scaleY);
    }
    if (face_) face_->setColor(grey(faceLevel));
    if (side_) {
        side_->setColor(grey(sideLevel));
        side_->setPosition(side_->getPositionX(), sideY);
    }
    if (shine_) shine_->setOpacity(toLevel(shine));
    // Runs against the shine: 88 when there is no shine, 0 when the shine is at 220.
    if (hollow_) hollow_->setOpacity(toLevel(0.4f * (220 - shine)));
}

// Waits, jumps to a0, then tilts to a1 over t1 and on to a2 over t2. The koma keeps its current
// pose during the delay.
void CxUiMahoKoma::runActionOfFace(float delay, float a0, float t1, float a1, float t2, float a2) {
    auto tilt = [this](float angle) { setRotateAxisX(angle); };
    eng::Action* flip = eng::Sequence::create(
        eng::DelayTime::create(delay), eng::CallFunc::create([this, a0] { setRotateAxisX(a0); }),
        eng::ActionFloat::create(t1, a0, a1, tilt), eng::ActionFloat::create(t2, a1, a2, tilt));
    // Two flips at once would both set the pose in a frame, so the earlier one is stopped, even if
    // it is still in its delay.
    stopActionByTag(kFaceActionTag);
    flip->setTag(kFaceActionTag);
    runAction(flip);
}
