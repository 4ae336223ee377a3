// The readers of the control channel's command fields: numbers, points, seconds and key names.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/touch.h"

namespace CxControlCommands {

/// The longest wait a command may ask for (seconds): longer ones are surely a mistake in a
/// script, and one hour of frames is already a long run.
inline constexpr double kLongestWait = 3600;

/// A finite number field; false with a reason when it is missing or not a number.
bool readNumber(const nlohmann::json& command, const char* field, double& out, std::string& error);
/// The "x" and "y" of a command as a point in design units.
bool readPoint(const nlohmann::json& command, eng::Vec2& out, std::string& error);
/// A number of seconds from 0 to kLongestWait.
bool readSeconds(const nlohmann::json& command, const char* field, double& seconds, std::string& error);
/// The key a "name" means: "escape" (or "back"), "return" (or "enter"), "space", "tab",
/// "backspace", "left", "right", "up", "down", "pageup", "pagedown", "home", "end", "a".."z",
/// "0".."9", "kp0".."kp9", "f1".."f12".
std::optional<eng::KeyCode> keyFromName(const std::string& name);

}  // namespace CxControlCommands
