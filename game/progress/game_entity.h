// The player's progress object: the one instance the game uses.
#pragma once

#include "game/progress/game_entity_store.h"

/// The last class of the progress chain; it adds nothing of its own. The game uses the single
/// instance of `ref()`. Simulations that play many games at once (one per thread) construct
/// private instances instead, which `ref()` never hands out.
class CxGameEntity : public CxGameEntityStore {
  public:
    /// The one progress object, created on first use and kept until the process ends. Creating it
    /// also makes rewards consult its level for the experience cap.
    static CxGameEntity* ref();

    /// A private progress of a new player.
    CxGameEntity();
};
