// Payments, gains and repairs of one item.
#include "game/progress/game_item.h"

#include <algorithm>

bool GameItem::isPayable(int32_t amount) const {
    // 64-bit, so a huge amount cannot wrap around into a payable one.
    return amount >= 0 && int64_t{own} - amount >= min;
}

bool GameItem::pay(int32_t amount) {
    if (!isPayable(amount)) return false;
    own -= amount;
    return true;
}

bool GameItem::gain(int32_t amount) {
    if (amount < 0 || amount > maxGain) return false;
    own = static_cast<int32_t>(std::min<int64_t>(int64_t{own} + amount, max));
    return true;
}

bool GameItem::repair() {
    const int32_t before = own;
    if (own < min) own = min;
    if (own > max) own = max;
    return own != before;
}
