// Strict reading of JSON fields: whole numbers within their type, objects of known fields only.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace CxJsonFields {

/// Reads a whole number that fits `T`; false with "<where> must be a whole number" or
/// "<where> is out of range" in `error`.
template <typename T>
bool readNumber(const nlohmann::json& value, const std::string& where, T& out, std::string& error) {
    if (!value.is_number_integer()) {
        error = where + " must be a whole number";
        return false;
    }
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            error = where + " is out of range";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    const int64_t v = value.get<int64_t>();
    if ((v < 0 && v < static_cast<int64_t>(std::numeric_limits<T>::min())) ||
        (v >= 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        error = where + " is out of range";
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

/// Reads a whole number within [min, max]; false with "<where> must be a whole number min..max".
template <typename T>
bool readNumberIn(const nlohmann::json& value, const std::string& where, int64_t min, int64_t max, T& out,
                  std::string& error) {
    bool inRange = false;
    int64_t v = 0;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        inRange = u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min));
        v = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
        inRange = v >= min && v <= max;
    }
    if (!inRange) {
        error = where + " must be a whole number " + std::to_string(min) + ".." + std::to_string(max);
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

/// True for an object whose every field is in `known`; otherwise false with the reason (not an
/// object, or the first unknown field), so that a misspelt field is reported, not ignored.
inline bool checkObject(const nlohmann::json& value, const std::string& where,
                        const std::set<std::string>& known, std::string& error) {
    if (!value.is_object()) {
        error = where + " must be an object";
        return false;
    }
    for (const auto& item : value.items()) {
        if (!known.count(item.key())) {
            error = "unknown field '" + item.key() + "' in " + where;
            return false;
        }
    }
    return true;
}

/// True when every field of `required` is present; otherwise false naming the first missing one.
inline bool checkRequired(const nlohmann::json& value, const std::string& where,
                          std::initializer_list<const char*> required, std::string& error) {
    for (const char* name : required) {
        if (!value.contains(name)) {
            error = where + " has no \"" + name + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace CxJsonFields
