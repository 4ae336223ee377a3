// The match-state icons: six icon nodes around the box and the sprites each one shows.
#include "game/ui/match/table/ui_maho_box_side.h"

#include <vector>

#include "engine/base/random.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_koma.h"

namespace {

// Builds a fixed set of icon nodes around a box and hands each one its own entry of the box state.
// A node creates a sprite the first time its property is agreed, hides it when the agreement ends
// and keeps it for reuse. Each update first decides which sprites show, then measures them
// together, then starts their slides, because the places depend on the whole group. init() has to
// run before setBoxState(), which uses the nodes without a null check.
constexpr const char* kTribeThumbFrame = "koma_thumb_tribe.png";
// Rows slide in from the right of their place, columns from below.
constexpr float kFromDistance = 24;
constexpr float kSlideTime = 2.0f;
constexpr float kSlideJitter = 0.5f;
constexpr float kElasticPeriod = 0.3f;

// The width as drawn, not the frame's own: a 50 wide sprite at scale 0.4 counts as 20. A sprite's
// scale therefore has to be set before it is measured.
float shownWidth(const eng::Sprite* sprite) {
    return sprite->getContentSize().width * sprite->getScaleX();
}

}  // namespace

// --- CxIconNode ------------------------------------------------------------------------------------

CxUiMahoBoxSide::CxIconNode* CxUiMahoBoxSide::CxIconNode::create() {
    return eng::createAutoreleased<CxIconNode>();
}

bool CxUiMahoBoxSide::CxIconNode::init() {
    return eng::Node::init();
}

eng::Sprite* CxUiMahoBoxSide::CxIconNode::prepare(eng::Sprite*& slot, const std::string& frame, int z) {
    if (!slot) {
        slot = eng::Sprite::createWithSpriteFrameName(frame);
        if (!slot) return nullptr;
        // Starting hidden makes the first show count as an appearance, so the sprite begins at the
        // "from" offset.
        slot->setVisible(false);
        addChild(slot, z);
    } else {
        // Reusing the sprite swaps its picture and leaves its position and visibility alone, so an
        // icon already on show doesn't jump.
        slot->setSpriteFrame(frame);
    }
    return slot;
}

void CxUiMahoBoxSide::CxIconNode::set(const CxMahoMatchState& m) {
    std::vector<eng::Sprite*> shown;
    std::vector<bool> appearing;
    auto show = [&](eng::Sprite* sprite) {
        if (!sprite) return;
        // Read before setVisible(true), or no icon would ever count as appearing. Entry i of this
        // list belongs to entry i of shown.
        appearing.push_back(!sprite->isVisible());
        sprite->setVisible(true);
        shown.push_back(sprite);
    };
    auto hide = [](eng::Sprite* sprite) {
        if (!sprite) return;
        sprite->stopActionByTag(kSlideActionTag);
        sprite->setVisible(false);
    };

    // Left to right: vocation, tribe, grade.
    if (m.isSameVocation) {
        if (eng::Sprite* s =
                prepare(vocation_, CxUiMahoKoma::getVocationImageName(m.mainVocation), kZVocation)) {
            s->setScale(kVocationScale);
            s->setColor(eng::Color3B::BLACK);
            show(s);
        }
    } else {
        hide(vocation_);
    }
    if (m.isSameTribe) {
        if (eng::Sprite* s = prepare(tribe_, kTribeThumbFrame, kZTribe)) {
            s->setColor(CxUiMahoKoma::getTribeColor(m.mainTribe));
            show(s);
        }
    } else {
        hide(tribe_);
    }
    if (m.isSameGrade) {
        if (eng::Sprite* s = prepare(grade_, CxUiMahoKoma::getGradeImageName(m.mainGrade), kZGrade)) {
            s->setScale(kGradeScale);
            s->setColor(eng::Color3B::BLACK);
            show(s);
        }
    } else {
        hide(grade_);
    }

    // One icon on the centre; two side by side, kGap apart, centred together.
    float total = 0;
    // Widths 20 and 30 with the gap of 4 give a total of 54 and a left edge at -27, so the centres
    // land at -17 and 12.
    for (const eng::Sprite* sprite : shown) total += shownWidth(sprite);
    if (shown.size() > 1) total += kGap * static_cast<float>(shown.size() - 1);
    float left = -total / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        eng::Sprite* sprite = shown[i];
        const float width = shownWidth(sprite);
        const eng::Vec2 place(shown.size() == 1 ? 0.0f : left + width / 2, 0);
        left += width + kGap;
        // An icon that was already visible slides on from wherever it is, for instance when a
        // neighbour comes or goes.
        if (appearing[i]) sprite->setPosition(place + fromOffset_);
        const float duration = kSlideTime + kSlideJitter * eng::random(0.0f, 1.0f);
        eng::Action* slide =
            eng::EaseElasticOut::create(eng::MoveTo::create(duration, place), kElasticPeriod);
        // Two moves running at once would both write the position, so the old slide is stopped
        // before the new one starts under the same tag.
        sprite->stopActionByTag(kSlideActionTag);
        slide->setTag(kSlideActionTag);
        sprite->runAction(slide);
    }
}

// --- CxUiMahoBoxSide ------------------------------------------------------------------------------

CxUiMahoBoxSide* CxUiMahoBoxSide::create() {
    return eng::createAutoreleased<CxUiMahoBoxSide>();
}

bool CxUiMahoBoxSide::init() {
    if (!eng::Node::init()) return false;
    // Rows top, middle, bottom to the right of the box; columns left, middle, right below it.
    for (int i = 0; i < 3; ++i) {
        CxIconNode* row = CxIconNode::create();
        // 1 - i runs 1, 0, -1, which puts row 0 on top because y grows upwards.
        row->setPosition(CxUiMahoBox::BoardW / 2 + 30, CxUiMahoBox::KomaH * static_cast<float>(1 - i) - 10);
        row->setFromOffset(eng::Vec2(kFromDistance, 0));
        addChild(row);
        icons_[i] = row;
    }
    for (int j = 0; j < 3; ++j) {
        CxIconNode* column = CxIconNode::create();
        column->setPosition(CxUiMahoBox::KomaW * static_cast<float>(j - 1), -(30 + CxUiMahoBox::BoardH / 2));
        column->setFromOffset(eng::Vec2(0, -kFromDistance));
        addChild(column);
        // Columns take slots 3 to 5, matching the order in which setBoxState() reads the state's
        // entries.
        icons_[3 + j] = column;
    }
    return true;
}

void CxUiMahoBoxSide::setBoxState(const CxMahoBoxState& state) {
    for (int k = 0; k < kIconCount; ++k) icons_[k]->set(state.states[k]);
}
