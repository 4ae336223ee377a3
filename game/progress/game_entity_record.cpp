// Leaderboard values: raised after each game, offered until the platform takes them.
#include "game/progress/game_entity_record.h"

namespace {
// Keeps the best values for three leaderboards and tracks which of them the platform has still to
// take. The end of a game raises them from the highest coin holding and the room records, a reader
// gets those not yet taken, and marking one as synced withdraws it until a higher value replaces
// it.
constexpr uint32_t kLeaderboardsInUse = 3;
}

CxGameEntityRecord::CxGameEntityRecord() {
    resetRecordData();
}

void CxGameEntityRecord::resetAllData() {
    CxGameEntityBase::resetAllData();
    resetRecordData();
}

bool CxGameEntityRecord::onLoadCompleted() {
    return CxGameEntityBase::onLoadCompleted();
}

void CxGameEntityRecord::endGame(const CxMahoGame& game) {
    // Must run first: it updates max_coin and the room records that the leaderboard values are
    // raised from.
    CxGameEntityBase::endGame(game);
    updateRecordLeaderboard();
}

void CxGameEntityRecord::resetRecordData() {
    for (CxRankRecord& entry : leaderboards) entry = CxRankRecord();
    for (CxRankRecord& entry : achievements) entry = CxRankRecord();
}

void CxGameEntityRecord::updateRecordLeaderboard() {
    uint32_t topRound = 0;
    int32_t topOpes = 0;
    for (const auto& [id, record] : roomRecords) {
        if (record.win_top_score > topRound) topRound = record.win_top_score;
        if (record.places[0].max_opes > topOpes) topOpes = record.places[0].max_opes;
    }
    CxRankRecord& coins = leaderboards[kLeaderboardMaxCoin];
    // Only a strictly higher value replaces the entry and clears its synced mark. An entry of {1,
    // 500} stays taken at 500 coins and becomes {0, 520} at 520.
    if (max_coin != 0 && max_coin > coins.value) coins = {0, max_coin};
    CxRankRecord& opes = leaderboards[kLeaderboardTopOpes];
    if (topOpes >= 1 && static_cast<uint32_t>(topOpes) > opes.value)
        opes = {0, static_cast<uint32_t>(topOpes)};
    CxRankRecord& round = leaderboards[kLeaderboardTopRound];
    if (topRound != 0 && topRound > round.value) round = {0, topRound};
    setDirtyStore();
}

uint32_t CxGameEntityRecord::getRecordForLeaderboard(uint32_t index) const {
    if (index >= kLeaderboardsInUse) return 0;
    const CxRankRecord& entry = leaderboards[index];
    return entry.synced != 1 ? entry.value : 0;
}

bool CxGameEntityRecord::setSyncedRecordForLeaderboard(uint32_t index) {
    if (index >= kLeaderboardsInUse) return false;
    CxRankRecord& entry = leaderboards[index];
    // Marking an entry again still succeeds but causes no further save.
    if (entry.synced != 1) {
        entry.synced = 1;
        setDirtyStore();
    }
    return true;
}
