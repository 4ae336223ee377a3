// Connects the cached clock to the engine scheduler's per-frame update.
#pragma once

namespace ccx {

/// Makes `CCxTimeManager::schedule()` register the clock's per-frame update with the director's
/// scheduler at priority 0, so the clock refreshes once every frame from then on. The clock
/// itself needs no display; the application calls this once at start-up.
void installTimeManagerSchedule();

}  // namespace ccx
