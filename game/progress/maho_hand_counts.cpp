// Hand counters of the room records.
#include "game/progress/maho_hand_counts.h"

// Tallies hands by id in a fixed array: lists are filtered by range before counting, and two
// tallies merge slot by slot.
void CxMahoHandCounts::clear() {
    for (uint32_t& count : counts) count = 0;
}

void CxMahoHandCounts::add(const std::vector<int>& handIds) {
    for (int id : handIds)
        if (id >= 0 && id < kHandCount) ++counts[id];
}

void CxMahoHandCounts::add(const CxMahoHandCounts& other) {
    for (int id = 0; id < kHandCount; ++id) counts[id] += other.counts[id];
}
