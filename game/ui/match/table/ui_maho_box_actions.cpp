// The box view's animations: each moves an item (a flight or hops) and turns its koma over.
#include <algorithm>
#include <cmath>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"

namespace {

// Heights of the hops (negative dips).
constexpr float kDealLanding = 40;
constexpr float kDealRise = 150;
// Added to half the height between start and landing, so even a level take has an arc.
constexpr float kTakeRise = 80;
constexpr float kTakeLanding = -15;
constexpr float kPutHop = 100;
constexpr float kPutSettle = -40;
constexpr float kDropTakenRise = 400;
constexpr float kDropCellDip = -200;
constexpr float kOpponentHop = 250;
// The discarded koma of a computer player: shown at the box's half size, grown to 0.75.
constexpr float kOpponentStartScale = 0.5f;
constexpr float kOpponentScale = 0.75f;
// Removal a little after the flight ends, so its last step has run.
constexpr float kRemoveAfter = 0.01f;

/// The flip of a koma going to the discards: flat, over its edge, face down.
void flipAway(CxUiMahoKoma* koma, float d) {
    // The angles run 90, 180, 210, with half of d for each of the two turns.
    koma->runActionOfFace(0, 90, 0.5f * d, 180, 0.5f * d, 210);
}

}  // namespace

void CxUiMahoBox::runActionOfDealKoma(const CxMahoPos& pos, const eng::Vec2& from, float delay, float d) {
    CxUiMahoKomaMenuItem* item = getCell(pos);
    if (!item) return;
    const bool o = open_;
    const eng::Vec2 start = convertToNodeSpace(from);
    const eng::Vec2 to = getKomaPosition(pos);
    // The first part is how far the midpoint of the flight lies below y = 130. From y = 130 to
    // -130 the midpoint is 0, giving 130 + 150 = 280; from 400 to 0 it is 200, so the negative
    // result is cut to 0 and the rise is 150.
    const float rise = std::max(0.0f, KomaH - start.y + 0.5f * (start.y - to.y)) + kDealRise;
    // Hidden first, otherwise the koma would stand on its cell during the delay, before it has
    // been dealt.
    item->setVisible(false);
    CxUiMahoKoma::runActionOfDeal(item, delay, d, o, false, start, rise, to,
                                  o ? -kDealLanding : kDealLanding);
    // The turn waits for the same delay and its parts, 0.8 d and 0.2 d, add up to d, so it ends
    // with the flight. Open and closed boxes start from opposite sides (20 or 200) and both finish
    // flat at 90.
    item->getKoma()->runActionOfFace(delay, o ? 20 : 200, 0.8f * d, o ? 130 : 50, 0.2f * d, 90);
}

void CxUiMahoBox::runActionOfTakeKoma(const eng::Vec2& from, float d) {
    if (!taken_) return;
    const bool o = open_;
    const eng::Vec2 start = convertToNodeSpace(from);
    // Half the height difference counts whichever end is higher: a start 300 above or below the
    // taken place gives 150 + 80 = 230.
    const float rise = std::max(0.0f, 0.5f * std::abs(start.y - takenPosition_.y)) + kTakeRise;
    taken_->setVisible(false);
    CxUiMahoKoma::runActionOfDeal(taken_, 0, d, o, false, start, rise, takenPosition_, kTakeLanding);
    taken_->getKoma()->runActionOfFace(0, o ? 20 : 200, 0.8f * d, o ? 150 : 50, 0.2f * d, 90);
}

void CxUiMahoBox::runActionOfPutKoma(const CxMahoPos& pos, float d) {
    CxUiMahoKomaMenuItem* item = getCell(pos);
    if (!item) return;
    // Worked out from the row, not read from the item, which may still carry the z of a taken koma
    // (11 or 29). A koma put in row 2 comes to rest at 11.
    const int restZ = kZCellBase - pos.y;
    const eng::Vec2 cell = getKomaPosition(pos);
    item->setLocalZOrder(kZPutting);
    // Both hops end on the cell: the first brings the koma there in 0.7 d, the second dips 40
    // below it and back in 0.3 d. Only then does it drop from z 20 to its row's order.
    item->runAction(eng::Sequence::create(
        eng::JumpTo::create(0.7f * d, cell, kPutHop, 1), eng::JumpTo::create(0.3f * d, cell, kPutSettle, 1),
        eng::CallFunc::create([item, restZ] { item->setLocalZOrder(restZ); })));
    item->getKoma()->runActionOfFace(0, 90, 0.6f * d, open_ ? 40 : 170, 0.4f * d, 90);
}

void CxUiMahoBox::runActionOfDropTakenKomaSelf(const eng::Vec2& to, float d) {
    CxUiMahoKomaMenuItem* item = taken_;
    if (!item) return;
    // Forgotten before the flight starts, so a new taken koma can be created meanwhile without
    // `createTakenKoma` removing this one in mid-air.
    taken_ = nullptr;
    CxUiMahoKoma::runActionOfDeal(item, 0, d, open_, true, item->getPosition(), kDropTakenRise,
                                  convertToNodeSpace(to), 0);
    item->runAction(
        eng::Sequence::create(eng::DelayTime::create(d + kRemoveAfter), eng::RemoveSelf::create()));
    flipAway(item->getKoma(), d);
}

void CxUiMahoBox::runActionOfDropBoxKomaSelf(const CxMahoPos& pos, const eng::Vec2& to, float d) {
    CxUiMahoKomaMenuItem* item = getCell(pos);
    if (!item) return;
    // The index is in range because `getCell` gives null for a place off the grid. From here the
    // cell can be filled again while the old koma is still leaving.
    cells_[pos.getIndex()] = nullptr;
    // Raised above the resting cells (z 11 to 13), which it may cross on its way out.
    item->setLocalZOrder(kZPutting);
    item->runAction(eng::Sequence::create(eng::JumpTo::create(d, convertToNodeSpace(to), kDropCellDip, 1),
                                          eng::RemoveSelf::create()));
    flipAway(item->getKoma(), d);
}

void CxUiMahoBox::runActionOfDropKomaOpponent(eng::Node* parent, int z, const eng::Vec2& from,
                                              const eng::Vec2& to, const CxMahoKoma& koma, float d) {
    if (!parent) return;
    // Built from `koma` whatever the open flag says, so a closed box shows its discard's face. The
    // item is never stored in the box and belongs to `parent`, so rebuilding the box does not cut
    // the animation short.
    CxUiMahoKomaMenuItem* item = createItem(koma);
    if (!item) return;
    item->setPosition(from);
    item->setScale(kOpponentStartScale);
    parent->addChild(item, z);
    // The shares add up to d: for d = 1 it grows until 0.2, rests until 0.6 and lands at 1.0.
    item->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.2f * d, kOpponentScale), eng::DelayTime::create(0.4f * d),
        eng::JumpTo::create(0.4f * d, to, kOpponentHop, 1), eng::RemoveSelf::create()));
    item->getKoma()->runActionOfFace(0, 90, 0.5f * d, 100, 0.5f * d, 20);
}

void CxUiMahoBox::runActionOfDropBoxKomaOpponent(eng::Node* parent, int z, const CxMahoPos& pos,
                                                 const eng::Vec2& to, const CxMahoKoma& koma, float d) {
    CxUiMahoKomaMenuItem* item = getCell(pos);
    // `parent` is tested before anything is forgotten; otherwise the koma would vanish with no
    // discard shown.
    if (!item || !parent) return;
    // Read while the item is still in the box, since removal may destroy it. Going through world
    // space takes the seat's scale and place into account.
    const eng::Vec2 from = parent->convertToNodeSpace(convertToWorldSpace(item->getPosition()));
    cells_[pos.getIndex()] = nullptr;
    item->removeFromParent();
    runActionOfDropKomaOpponent(parent, z, from, to, koma, d);
}

void CxUiMahoBox::runActionOfDropTakenKomaOpponent(eng::Node* parent, int z, const eng::Vec2& to,
                                                   const CxMahoKoma& koma, float d) {
    CxUiMahoKomaMenuItem* item = taken_;
    if (!item || !parent) return;
    // Uses the item's current position, not the stored taken position, so the discard starts where
    // the koma is now.
    const eng::Vec2 from = parent->convertToNodeSpace(convertToWorldSpace(item->getPosition()));
    taken_ = nullptr;
    item->removeFromParent();
    runActionOfDropKomaOpponent(parent, z, from, to, koma, d);
}
