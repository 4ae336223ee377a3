// The record of all rooms together, for the record view.
#include "game/progress/game_entity_base.h"

#include <algorithm>

namespace {
// The average of two groups, each kept x 100 over its own count.
uint32_t mergeAverage(uint32_t total, uint32_t totalCount, uint32_t other, uint32_t otherCount) {
    const uint64_t count = static_cast<uint64_t>(totalCount) + otherCount;
    if (count == 0) return 0;
    const uint64_t sum =
        static_cast<uint64_t>(total) * totalCount + static_cast<uint64_t>(other) * otherCount;
    return static_cast<uint32_t>(sum / count);
}

// Merges one average with its count into the total's; the count becomes the sum.
void mergeCounted(uint32_t& average, uint32_t& count, uint32_t otherAverage, uint32_t otherCount) {
    average = mergeAverage(average, count, otherAverage, otherCount);
    count += otherCount;
}
}  // namespace

CxGameEntityBase::RoomRecord CxGameEntityBase::getRoomRecordTotal() const {
    RoomRecord total;
    for (const auto& [id, room] : roomRecords) {
        total.game_in_count += room.game_in_count;
        total.gain_coin += room.gain_coin;
        total.gain_ticket += room.gain_ticket;
        total.pay_coin += room.pay_coin;
        total.pay_ticket += room.pay_ticket;
        total.round_play += room.round_play;
        total.win_eupho += room.win_eupho;
        total.win_clausa += room.win_clausa;
        total.dft_eupho += room.dft_eupho;
        total.dft_clausa += room.dft_clausa;
        total.win_hand_counts.add(room.win_hand_counts);
        total.dft_hand_counts.add(room.dft_hand_counts);

        total.win_top_score = std::max(total.win_top_score, room.win_top_score);
        total.win_top_hand_score = std::max(total.win_top_hand_score, room.win_top_hand_score);
        total.win_top_koma_score = std::max(total.win_top_koma_score, room.win_top_koma_score);
        total.win_top_para_level = std::max(total.win_top_para_level, room.win_top_para_level);

        for (int p = 0; p < 4; ++p) {
            PlaceRecord& place = total.places[p];
            const PlaceRecord& other = room.places[p];
            // Only places with games have a best score (which may be below zero).
            if (other.count != 0)
                place.max_opes = place.count == 0 ? other.max_opes : std::max(place.max_opes, other.max_opes);
            mergeCounted(place.avg_opes, place.count, other.avg_opes, other.count);
        }
        // The four dft averages share one count: merge them all before it grows.
        const uint32_t dftCount = total.dft_count;
        total.dft_avg_score = mergeAverage(total.dft_avg_score, dftCount, room.dft_avg_score, room.dft_count);
        total.dft_avg_hand_score =
            mergeAverage(total.dft_avg_hand_score, dftCount, room.dft_avg_hand_score, room.dft_count);
        total.dft_avg_koma_score =
            mergeAverage(total.dft_avg_koma_score, dftCount, room.dft_avg_koma_score, room.dft_count);
        total.dft_count += room.dft_count;
        mergeCounted(total.dft_avg_para_level, total.dft_para, room.dft_avg_para_level, room.dft_para);

        mergeCounted(total.win_avg_score, total.win_count, room.win_avg_score, room.win_count);
        mergeCounted(total.win_avg_hand_score, total.win_hand, room.win_avg_hand_score, room.win_hand);
        mergeCounted(total.win_avg_koma_score, total.win_koma, room.win_avg_koma_score, room.win_koma);
        mergeCounted(total.win_avg_para_level, total.win_para, room.win_avg_para_level, room.win_para);
    }
    return total;
}
