// Where the game's resources are, and whether they can be read, before anything needs them.
#pragma once

#include <string>
#include <vector>

namespace CxGameResources {

/// The file every resource tree holds (the engine configuration).
constexpr const char* kMarkerFile = "config_app.plist";

/// Finds the resource folder: `given` (--resources) when not empty, else MAHO_RESOURCES when set,
/// else the first of the folders beside the executable that holds the configuration (the build's
/// resources, then ../share/maho of an install). Sets `root` (with a trailing "/") and gives true
/// when the configuration there reads as a property list; otherwise false with one line naming
/// where it looked and how to build the resources.
bool locate(const std::string& given, std::string& root, std::string& error);

}  // namespace CxGameResources
