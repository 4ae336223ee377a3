// The fixed progress the screen gallery shows its pages on, never the player's own.
#pragma once

class CxGameEntityBase;

namespace CxShowDemoProgress {

/// Level 6 (100 000 experience), 1 500 coins, 12 tickets and 3 btally, the rooms up to level 6
/// unlocked (the market room current), 10 starts and the tutorial done (a few games and rounds in
/// the first room and in the market, with their places, scores and hands), sound and music on.
/// Always the same, so the pages always show the same.
void apply(CxGameEntityBase& progress);

}  // namespace CxShowDemoProgress
