// The player's wallet: the four items in kind order, paid from and gained into with bill lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_item.h"

/// The wallet. Payments of a bill list are all or nothing; gains are applied bill by bill.
class CxGameItemManager : public eng::Ref {
public:
    /// A wallet holding the four items at their initial amounts, marked for automatic release.
    static CxGameItemManager* create();

    /// Empties the wallet and adds experience, coin, ticket and btally with their limits.
    bool init();
    /// Appends an item. Its kind must be its position (the next free one), since items are found
    /// by kind; any other kind is refused (false).
    bool addItem(uint32_t kind, const std::string& name, int32_t initial, int32_t min, int32_t max,
                 int32_t maxGain);

    /// The item of a kind, or none for an unknown kind.
    const GameItem* getItem(uint32_t kind) const;
    /// The amount held of a kind, or 0 for an unknown kind.
    int32_t getItemOwn(uint32_t kind) const;
    size_t getItemCount() const { return items_.size(); }

    /// -1 when the whole list can be paid; otherwise the kind of the first bill that cannot (an
    /// unknown kind, a negative amount, or more than the item holds above its minimum). Bills of
    /// the same kind are added up, so a list can never pass the test and then fail half-way.
    int isPayable(const GameItemBillList& bills) const;
    /// Pays one amount of one kind; false for an unknown kind or an amount that is not payable.
    bool pay(uint32_t kind, int32_t amount);
    /// Pays every bill in order, or nothing at all (false) when `isPayable` names a kind.
    bool pay(const GameItemBillList& bills);
    /// Gains one amount of one kind (see `GameItem::gain`); false for an unknown kind.
    bool gain(uint32_t kind, int32_t amount);
    /// Gains every bill in order; the number of bills that were refused.
    int gain(const GameItemBillList& bills);
    /// Brings every item back within its limits (after loading saved amounts).
    void repair();

    /// Sets the amount held without any check; for loading saved amounts, to be followed by `repair()`.
    bool setItemOwn(uint32_t kind, int32_t own);

private:
    GameItem* findItem(uint32_t kind);
    std::vector<GameItem> items_;
};
