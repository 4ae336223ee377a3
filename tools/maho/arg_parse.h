// Whole-number arguments of the game commands of `maho`.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace maho_cli {

/// Reads a decimal whole number from the whole text within [min, max]; false otherwise.
inline bool parseWhole(const std::string& text, int64_t min, int64_t max, int64_t& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || parsed < min || parsed > max) return false;
    value = parsed;
    return true;
}

}  // namespace maho_cli
