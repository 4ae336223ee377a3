// The control channel's command for autoplay.
#pragma once

namespace CxAutoplayCommand {

/// Adds {"cmd":"autoplay","mode":"off"|"fighter"|"random"|"first"} (with "room", "games" and
/// "seed" optional) to the control channel: it starts, switches or stops autoplay at once and
/// answers the mode, the games played and the touches made.
void add();

}  // namespace CxAutoplayCommand
