// Switching a cached texture to sharp sampling.
#pragma once

#include <string>

namespace CxHelper {

/// Switches the cached texture of `key` to nearest-neighbour (aliased) sampling, for pixel art
/// that must stay sharp when scaled. An unknown key does nothing; true when the texture was found.
bool setAliasTexParameters(const std::string& key);

}  // namespace CxHelper
