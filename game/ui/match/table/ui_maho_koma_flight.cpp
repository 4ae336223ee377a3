// The flight of a koma item: two hops through a point just past the target, with the drawing order
// changed on the way so that a koma in the air passes over the boxes.
#include <algorithm>
#include <cmath>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "game/ui/match/table/ui_maho_koma.h"

namespace {

// Drawing orders of a flying item (in its box, or in the layer for a discard).
constexpr int kZDiscard = 19;
constexpr int kZStartOpen = 10;
constexpr int kZStartClosed = 30;
constexpr int kZMidway = 20;
// A face-down box's item that stood at 18 comes down at 22.
constexpr int kZClosedFrom = 18;
constexpr int kZClosedTo = 22;

eng::CallFunc* setZ(eng::Node* item, int z) {
    return eng::CallFunc::create([item, z] { item->setLocalZOrder(z); });
}

}  // namespace

void CxUiMahoKoma::runActionOfDeal(eng::Node* item, float delay, float duration, bool open, bool toDiscard,
                                   const eng::Vec2& from, float height1, const eng::Vec2& to, float height2) {
    if (!item) return;
    int startZ = kZDiscard, midZ = kZDiscard, endZ = kZDiscard;
    if (!toDiscard) {
        const int before = item->getLocalZOrder();
        startZ = open ? kZStartOpen : kZStartClosed;
        midZ = kZMidway;
        endZ = (!open && before == kZClosedFrom) ? kZClosedTo : before;
    }

    // The turning point overshoots the target a little, so the koma lands with a short way back.
    const eng::Vec2 mid(to.x + 0.1f * (to.x - from.x), to.y + 0.2f * (to.y - from.y));
    const float length1 = std::max(1.0f, std::abs(height1) + from.distance(mid));
    const float length2 = std::max(1.0f, std::abs(height2) + mid.distance(to));
    const float leg1 = duration * length1 / (length1 + length2);
    const float leg2 = duration - leg1;

    item->runAction(eng::Sequence::create(
        setZ(item, startZ), eng::DelayTime::create(delay), eng::Place::create(from), eng::Show::create(),
        eng::Spawn::create(eng::JumpTo::create(leg1, mid, height1, 1),
                           eng::Sequence::create(eng::DelayTime::create(leg1 / 2), setZ(item, midZ))),
        eng::JumpTo::create(leg2, to, height2, 1), setZ(item, endZ)));
}
