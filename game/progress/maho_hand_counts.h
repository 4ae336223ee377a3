// How often each hand was in the player's box at the end of a round: one counter per hand id.
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/maho_hand.h"

/// Fifty unsigned counters, one per hand id 0..49.
struct CxMahoHandCounts {
    uint32_t counts[kHandCount] = {};

    CxMahoHandCounts() { clear(); }
    /// Zeroes every counter.
    void clear();
    /// Adds 1 to the counter of every id in the list; an id listed twice counts twice, and ids
    /// outside 0..49 are ignored.
    void add(const std::vector<int>& handIds);
    /// Adds the other counters one by one.
    void add(const CxMahoHandCounts& other);

    uint32_t get(int handId) const { return handId >= 0 && handId < kHandCount ? counts[handId] : 0; }
    bool operator==(const CxMahoHandCounts&) const = default;
};
