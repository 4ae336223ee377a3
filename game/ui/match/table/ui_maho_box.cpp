// The box view: building its cells and its taken koma, and handing items from one to the other.
#include "game/ui/match/table/ui_maho_box.h"

#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"

// Keeps nine cell pointers and one taken pointer in step with the menu's children, which are the
// koma items themselves. `createBoxKomas` fills the grid, `createTakenKoma` adds an item beside
// it, and `putTakenKomaToBox` hands that same item over to a cell. Room, open flag and touch
// callback are read while items are built, so they must be set beforehand; changing them later
// leaves existing items as they are.
CxUiMahoBox* CxUiMahoBox::create() {
    return eng::createAutoreleased<CxUiMahoBox>();
}

bool CxUiMahoBox::init() {
    return eng::Menu::init();
}

// Rows count downwards while y grows upwards, hence 2 - y: cell (0, 0) lands at (-130, 130), (1,
// 1) at the origin and (2, 2) at (130, -130).
eng::Vec2 CxUiMahoBox::getKomaPosition(const CxMahoPos& pos) {
    return eng::Vec2(KomaW * static_cast<float>(pos.x) - KomaW,
                     KomaH * static_cast<float>(2 - pos.y) - KomaH);
}

bool CxUiMahoBox::isCell(const CxMahoPos& pos) {
    return pos.x >= 0 && pos.x < 3 && pos.y >= 0 && pos.y < 3;
}

// A place off the grid and an emptied cell both give null, so callers need a single test.
CxUiMahoKomaMenuItem* CxUiMahoBox::getCell(const CxMahoPos& pos) const {
    return isCell(pos) ? cells_[pos.getIndex()] : nullptr;
}

CxUiMahoKomaMenuItem* CxUiMahoBox::createItem(const CxMahoKoma& koma) const {
    CxUiMahoKomaMenuItem* item = CxUiMahoKomaMenuItem::create(koma, roomId_);
    if (!item) return nullptr;
    CxUiMahoKoma* view = item->getKoma();
    view->addSide();
    view->addShine();
    view->addHollow();
    return item;
}

void CxUiMahoBox::removeAllKomaNodes() {
    removeAllChildren();
    // The pointers do not keep their items alive, so none may outlast the children removed above.
    for (CxUiMahoKomaMenuItem*& cell : cells_) cell = nullptr;
    taken_ = nullptr;
}

void CxUiMahoBox::createBoxKomas(const CxMahoBox& box) {
    removeAllKomaNodes();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const CxMahoPos pos(x, y);
            // A closed box builds its items from a default koma, so the real faces never reach its
            // views.
            createBoxKoma(pos, open_ ? box.cells[pos.getIndex()] : CxMahoKoma());
        }
    }
}

void CxUiMahoBox::createBoxKoma(const CxMahoPos& pos, const CxMahoKoma& koma) {
    if (!isCell(pos)) return;
    CxUiMahoKomaMenuItem* item = createItem(koma);
    if (!item) return;
    item->getKoma()->setBoxPosition(pos);
    item->setPosition(getKomaPosition(pos));
    item->setCallback(komaTouchCallback_);
    // Boxes nobody touches (the computer players') never look disabled.
    if (!komaTouchCallback_) item->setDisabledColor(eng::Color3B::WHITE);
    // A replaced cell would otherwise stay behind, unreachable.
    if (CxUiMahoKomaMenuItem* old = cells_[pos.getIndex()]) old->removeFromParent();
    addChild(item, kZCellBase - pos.y);
    cells_[pos.getIndex()] = item;
}

void CxUiMahoBox::removeBoxKoma(const CxMahoPos& pos) {
    // The cell pointer is kept, because the discard animation still has to find the item through
    // `getCell`.
    if (CxUiMahoKomaMenuItem* item = getCell(pos)) item->setCallback(nullptr);
}

void CxUiMahoBox::createTakenKoma(const CxMahoKoma& koma, const eng::Vec2& position, Callback callback) {
    if (taken_) taken_->removeFromParent();
    // Cleared before the new item is made, so a failed creation leaves no pointer to the removed
    // one.
    taken_ = nullptr;
    CxUiMahoKomaMenuItem* item = createItem(open_ ? koma : CxMahoKoma());
    if (!item) return;
    // Remembered as the landing point for `runActionOfTakeKoma`.
    takenPosition_ = position;
    item->setPosition(position);
    item->setCallback(std::move(callback));
    addChild(item, open_ ? kZTakenOpen : kZTakenClosed);
    taken_ = item;
}

void CxUiMahoBox::removeTakenKoma() {
    if (!taken_) return;
    taken_->setEnabled(false);
    taken_->setCallback(nullptr);
}

void CxUiMahoBox::putTakenKomaToBox(const CxMahoPos& pos, const CxMahoKoma* face) {
    if (!taken_ || !isCell(pos)) return;
    CxUiMahoKoma* view = taken_->getKoma();
    view->setBoxPosition(pos);
    if (face) view->addFace(*face);
    taken_->setCallback(komaTouchCallback_);
    // The cell's koma has normally left already (its discard forgets it); one still held would
    // otherwise stay behind, unreachable.
    if (CxUiMahoKomaMenuItem* old = cells_[pos.getIndex()]) old->removeFromParent();
    // Only ownership of the pointer changes here: place and z order stay those of the taken koma
    // until `runActionOfPutKoma`, called afterwards, moves the item onto its cell.
    cells_[pos.getIndex()] = taken_;
    taken_ = nullptr;
}

void CxUiMahoBox::setEnabled(bool enabled) {
    // The base class is named explicitly; a plain call would recurse into this method.
    eng::Menu::setEnabled(enabled);
    for (CxUiMahoKomaMenuItem* cell : cells_) {
        if (cell) cell->setEnabled(enabled);
    }
    if (taken_) taken_->setEnabled(enabled);
}
