// The control channel's own commands, and the small readers they share.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/touch.h"

namespace CxControlCommands {

/// Adds every built-in command to the channel's table (the channel does this once).
void addBuiltins();

/// The groups of built-in commands, one file each.
void addInputCommands();  ///< tap, press, move, release, key, tapNode
void addTimeCommands();   ///< wait, waitFor
void addReadCommands();   ///< scene, tree, screenshot, progress, commands
void addLifeCommands();   ///< background, foreground, quit

/// A finite number field; false with a reason when it is missing or not a number.
bool readNumber(const nlohmann::json& command, const char* field, double& out, std::string& error);
/// The "x" and "y" of a command as a point in design units.
bool readPoint(const nlohmann::json& command, eng::Vec2& out, std::string& error);
/// The key a "name" means: "escape" (or "back"), "return" (or "enter"), "space", "tab",
/// "backspace", "left", "right", "up", "down", "pageup", "pagedown", "home", "end", "a".."z",
/// "0".."9", "kp0".."kp9", "f1".."f12".
std::optional<eng::KeyCode> keyFromName(const std::string& name);

}  // namespace CxControlCommands
