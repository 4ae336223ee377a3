// The single progress object.
#include "game/progress/game_entity.h"

#include "game/match/maho_reward.h"

CxGameEntity::CxGameEntity() = default;

CxGameEntity* CxGameEntity::ref() {
    static CxGameEntity* const instance = [] {
        auto* entity = new CxGameEntity();  // kept for the whole process
        CxMahoReward::setLevelQuery([entity] { return static_cast<int>(entity->getLevel()); });
        return entity;
    }();
    return instance;
}
