// The player's fast-game setting, as the match screen's pieces read it for their durations.
#pragma once

#include "game/progress/game_entity.h"

namespace CxUiMahoSpeed {

/// True when the player has fast game on: the match screen then plays its shorter durations.
inline bool isFastGame() {
    return CxGameEntity::ref()->enabled_fast_game != 0;
}

/// `normal`, or `fast` with fast game on.
inline float pick(float normal, float fast) {
    return isFastGame() ? fast : normal;
}

}  // namespace CxUiMahoSpeed
