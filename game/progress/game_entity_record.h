// The leaderboard values the platform takes from the progress, and the achievement entries.
#pragma once

#include <cstdint>

#include "game/progress/game_entity_base.h"

/// The second class of the progress chain: values for the platform's leaderboards, each offered
/// until the platform has taken it, and achievement entries that are saved with the rest.
class CxGameEntityRecord : public CxGameEntityBase {
  public:
    /// One value for the platform.
    struct CxRankRecord {
        int32_t synced = 0;  ///< 1 once the platform has taken the value
        uint32_t value = 0;

        bool operator==(const CxRankRecord&) const = default;
    };

    static constexpr int kLeaderboardCount = 10;
    static constexpr int kAchievementCount = 20;
    /// Leaderboards in use: most coins held, best first-place score, best winning round total.
    static constexpr uint32_t kLeaderboardMaxCoin = 0;
    static constexpr uint32_t kLeaderboardTopOpes = 1;
    static constexpr uint32_t kLeaderboardTopRound = 2;

    CxGameEntityRecord();

    /// The base's reset, then every leaderboard and achievement entry back to (0, 0).
    void resetAllData() override;
    bool onLoadCompleted() override;
    /// The base's booking, then the leaderboard values are raised.
    void endGame(const CxMahoGame& game) override;

    /// Every leaderboard and achievement entry becomes not synced, value 0.
    void resetRecordData();
    /// Raises the three leaderboard values from the holdings and room records; a value that went
    /// up is offered again.
    void updateRecordLeaderboard();
    /// The value still to be taken by the platform, 0 once taken or for an unused index.
    uint32_t getRecordForLeaderboard(uint32_t index) const;
    /// Notes that the platform took the value; false for an unused index.
    bool setSyncedRecordForLeaderboard(uint32_t index);

    CxRankRecord leaderboards[kLeaderboardCount];
    CxRankRecord achievements[kAchievementCount];
};
