// Rewards as bills, and the experience cap by player level.
#include "game/match/maho_reward.h"

#include <utility>

namespace {
// A function-local static is constructed on first use, so a query can be installed even during
// static initialisation.
CxMahoReward::LevelQuery& levelQuery() {
    static CxMahoReward::LevelQuery query;
    return query;
}
}  // namespace

GameItemBillList CxMahoReward::getItemGive() const {
    return {{kGameItemCoin, coin}, {kGameItemTicket, ticket}, {kGameItemBtally, btally},
            {kGameItemExperience, experience}};
}

void CxMahoReward::repairExp() { repairExp(getPlayerLevel()); }

void CxMahoReward::repairExp(int playerLevel) {
    if (playerLevel >= kNoExperienceLevel) experience = 0;
}

void CxMahoReward::setLevelQuery(LevelQuery query) { levelQuery() = std::move(query); }

// Without a query the level counts as 1, and installing an empty one brings that back.
int CxMahoReward::getPlayerLevel() {
    const LevelQuery& query = levelQuery();
    return query ? query() : 1;
}
