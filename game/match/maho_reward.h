// The four amounts a round or a game gives a seat, and the level query behind the experience cap.
#pragma once

#include <cstdint>
#include <functional>

#include "game/match/maho_item_bill.h"

/// What a round or a game gives one seat.
struct CxMahoReward {
    /// From this player level on, rewards give no experience.
    static constexpr int kNoExperienceLevel = 11;

    int32_t coin = 0;
    int32_t ticket = 0;
    int32_t btally = 0;
    int32_t experience = 0;

    void clear() { *this = CxMahoReward(); }
    /// Exactly four bills, zero amounts included: coin, ticket, btally, experience.
    GameItemBillList getItemGive() const;
    /// Clears the experience once the player's level (from the installed level query) is 11 or more.
    void repairExp();
    /// The same for a given level.
    void repairExp(int playerLevel);

    /// Answers the player's current level. The progress object installs one; without it the
    /// player counts as a new player of level 1.
    using LevelQuery = std::function<int()>;
    /// Installs the level query (an empty function removes it).
    static void setLevelQuery(LevelQuery query);
    /// The level the installed query answers, or 1 without a query.
    static int getPlayerLevel();

    bool operator==(const CxMahoReward&) const = default;
};
