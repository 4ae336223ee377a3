// The plain counters of a room record with their names, shared by the save walk and the tool.
#pragma once

#include <cstdint>
#include <span>

#include "game/progress/game_entity_base.h"

/// One plain counter of a room record and the name it is saved under.
struct CxRoomRecordCounter {
    const char* name;
    uint32_t CxGameEntityBase::RoomRecord::*field;
};

namespace CxRoomRecordCounters {
using R = CxGameEntityBase::RoomRecord;

/// The record's identity and entry count, saved first.
inline constexpr CxRoomRecordCounter kHead[] = {
    {"id", &R::id},
    {"lock_state", &R::lock_state},
    {"game_in_count", &R::game_in_count},
};

/// Fees, gains and the won rounds, saved after the place records, in this order.
inline constexpr CxRoomRecordCounter kWins[] = {
    {"gain_coin", &R::gain_coin},
    {"gain_ticket", &R::gain_ticket},
    {"pay_coin", &R::pay_coin},
    {"pay_ticket", &R::pay_ticket},
    {"round_play", &R::round_play},
    {"win_count", &R::win_count},
    {"win_hand", &R::win_hand},
    {"win_koma", &R::win_koma},
    {"win_para", &R::win_para},
    {"win_eupho", &R::win_eupho},
    {"win_clausa", &R::win_clausa},
    {"win_top_score", &R::win_top_score},
    {"win_top_hand_score", &R::win_top_hand_score},
    {"win_top_koma_score", &R::win_top_koma_score},
    {"win_top_para_level", &R::win_top_para_level},
    {"win_avg_score", &R::win_avg_score},
    {"win_avg_hand_score", &R::win_avg_hand_score},
    {"win_avg_koma_score", &R::win_avg_koma_score},
    {"win_avg_para_level", &R::win_avg_para_level},
};

/// The lost rounds, saved after the winning hand counts, in this order.
inline constexpr CxRoomRecordCounter kDefeats[] = {
    {"dft_count", &R::dft_count},
    {"dft_para", &R::dft_para},
    {"dft_eupho", &R::dft_eupho},
    {"dft_clausa", &R::dft_clausa},
    {"dft_avg_score", &R::dft_avg_score},
    {"dft_avg_hand_score", &R::dft_avg_hand_score},
    {"dft_avg_koma_score", &R::dft_avg_koma_score},
    {"dft_avg_para_level", &R::dft_avg_para_level},
};

/// Every plain counter, in the order the three groups are saved.
inline constexpr std::span<const CxRoomRecordCounter> kGroups[] = {kHead, kWins, kDefeats};
}  // namespace CxRoomRecordCounters
