// The wallet of items.
#include "game/progress/game_item_manager.h"

#include <map>

// Keeps the items in a vector in which an item's kind is its index, so finding one is a bounds
// check and not a search. Single payments and gains go to the item, which applies its own limits.
// A bill list is paid only after a dry run over the whole list, but gained bill by bill. An
// unknown kind gives null from the lookups, which the callers turn into false, 0 or the refused
// kind.
CxGameItemManager* CxGameItemManager::create() { return eng::createAutoreleased<CxGameItemManager>(); }

bool CxGameItemManager::init() {
    items_.clear();
    // These calls must run in ascending kind order from 0: `addItem` takes a kind only when it
    // equals the current item count, so swapping two of them would leave items out.
    addItem(kGameItemExperience, "experience", 0, 0, 2'000'000'000, 100'000);
    addItem(kGameItemCoin, "coin", 10, 0, 10'000'000, 5'000);
    addItem(kGameItemTicket, "ticket", 0, 0, 10'000, 1);
    addItem(kGameItemBtally, "btally", 0, 0, 50'000, 3);
    return true;
}

bool CxGameItemManager::addItem(uint32_t kind, const std::string& name, int32_t initial, int32_t min,
                                int32_t max, int32_t maxGain) {
    if (kind != items_.size()) return false;
    GameItem item;
    item.kind = static_cast<int32_t>(kind);
    item.name = name;
    item.own = initial;
    item.min = min;
    item.max = max;
    item.maxGain = maxGain;
    // Growing the vector may move the items, so a pointer from `getItem` or `findItem` must not be
    // kept across this call.
    items_.push_back(item);
    return true;
}

const GameItem* CxGameItemManager::getItem(uint32_t kind) const {
    return kind < items_.size() ? &items_[kind] : nullptr;
}

GameItem* CxGameItemManager::findItem(uint32_t kind) {
    return kind < items_.size() ? &items_[kind] : nullptr;
}

int32_t CxGameItemManager::getItemOwn(uint32_t kind) const {
    const GameItem* item = getItem(kind);
    return item ? item->own : 0;
}

int CxGameItemManager::isPayable(const GameItemBillList& bills) const {
    std::map<uint32_t, int64_t> total;  // running sum per kind, in list order
    for (const GameItemBill& bill : bills) {
        const GameItem* item = getItem(bill.kind);
        if (!item || bill.amount < 0) return static_cast<int>(bill.kind);
        // A kind's sum starts at 0. With 10 coins, a minimum of 0 and two bills of 6, the sums are
        // 6 and 12; 10 - 12 is below 0, so the second bill is refused although it would pass
        // alone.
        const int64_t sum = total[bill.kind] += bill.amount;
        if (int64_t{item->own} - sum < item->min) return static_cast<int>(bill.kind);
    }
    return -1;
}

bool CxGameItemManager::pay(uint32_t kind, int32_t amount) {
    GameItem* item = findItem(kind);
    return item && item->pay(amount);
}

bool CxGameItemManager::pay(const GameItemBillList& bills) {
    if (isPayable(bills) != -1) return false;
    // Needs no null check: the dry run has refused unknown kinds, and its sums cover these
    // payments in the same order.
    for (const GameItemBill& bill : bills) findItem(bill.kind)->pay(bill.amount);
    return true;
}

bool CxGameItemManager::gain(uint32_t kind, int32_t amount) {
    GameItem* item = findItem(kind);
    return item && item->gain(amount);
}

int CxGameItemManager::gain(const GameItemBillList& bills) {
    int refused = 0;
    // A refused bill does not stop the later ones, and a gain cut off at `max` does not count as
    // refused.
    for (const GameItemBill& bill : bills)
        if (!gain(bill.kind, bill.amount)) ++refused;
    return refused;
}

void CxGameItemManager::repair() {
    for (GameItem& item : items_) item.repair();
}

bool CxGameItemManager::setItemOwn(uint32_t kind, int32_t own) {
    GameItem* item = findItem(kind);
    if (!item) return false;
    item->own = own;
    return true;
}
