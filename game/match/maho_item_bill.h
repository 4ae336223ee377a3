// Item kinds and the bill (an item kind with an amount) used for every fee, payment and gain.
#pragma once

#include <cstdint>
#include <vector>

/// The player's four countable items; the kind is also the item's position in the wallet.
enum GameItemKind : uint32_t {
    kGameItemExperience = 0,
    kGameItemCoin = 1,
    kGameItemTicket = 2,
    kGameItemBtally = 3,
    kGameItemKindCount = 4
};

/// One amount of one item kind.
struct GameItemBill {
    uint32_t kind = 0;
    int32_t amount = 0;

    constexpr GameItemBill() = default;
    constexpr GameItemBill(uint32_t itemKind, int32_t itemAmount) : kind(itemKind), amount(itemAmount) {}
    bool operator==(const GameItemBill&) const = default;
};

/// An ordered list of bills; a kind may appear more than once and zero amounts are kept.
using GameItemBillList = std::vector<GameItemBill>;
