// One countable item of the player (experience, coin, ticket, btally) with its limits.
#pragma once

#include <cstdint>
#include <string>

/// An item: the amount held and the limits that every payment and gain respects.
struct GameItem {
    int32_t kind = -1;
    std::string name;
    int32_t own = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t maxGain = 0;  ///< the largest amount one gain may bring

    /// True when the amount is not negative and paying it leaves at least `min`.
    bool isPayable(int32_t amount) const;
    /// Pays the amount; false, with nothing changed, when it is not payable.
    bool pay(int32_t amount);
    /// Adds the amount, capped at `max`. A gain above `maxGain` is refused whole (false, nothing
    /// changes), never cut down; so is a negative gain, which would be a payment in disguise.
    bool gain(int32_t amount);
    /// Brings `own` back within min..max; true when it changed anything.
    bool repair();
};
