// A finished game for the award's gallery pages, played headless through the rules.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/progress/maho_game.h"

namespace CxAwardDemoGame {

/// Plays a whole game of four seats in the room on the progress of `CxGameEntity::ref()`, as the
/// match screen would with a computer in the player's place: seats 1..3 the room's fighters,
/// seat 0 deciding as the room's first fighter does (declarations included), every seat dealt
/// and playing through `CxMahoGame` and its rounds; then `endGame`. The seed fixes every draw
/// of the game (the 48-bit source and the computer's decision seeds), so a seed on the same
/// progress always gives the same game. None when the room cannot be started.
eng::RefPtr<CxMahoGame> play(uint32_t roomId, long seed);

}  // namespace CxAwardDemoGame
