// The control channel's own commands, and the small readers they share.
#pragma once

#include "game/app/control/request/control_fields.h"

namespace CxControlCommands {

/// Adds every built-in command to the channel's table (the channel does this once).
void addBuiltins();

/// The groups of built-in commands, one file each.
void addInputCommands();  ///< tap, press, move, release, key, tapNode
void addTimeCommands();   ///< wait, waitFor
void addReadCommands();   ///< scene, tree, screenshot, progress, view, commands
void addLifeCommands();   ///< background, foreground, quit

}  // namespace CxControlCommands
