// The first difference between an expected and a recorded JSON value.
#include "game/record/json_difference.h"

#include <cstdint>

namespace CxJsonDifference {
namespace {

// A template because the expected side is an ordered document and the recorded side a plain one.
template <typename J>
std::string scalarText(const J& value) {
    if (value.is_string()) {
        // Cut in the middle of a character, the text is still printed: the broken bytes are
        // replaced.
        const std::string& text = value.template get_ref<const std::string&>();
        // The cut counts bytes: a text of 50 shows its first 40 and "...". It may split a
        // character, hence the replacing error handler, as the default one throws on broken UTF-8.
        return nlohmann::json(text.size() > 40 ? text.substr(0, 40) + "..." : text)
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (value.is_array()) return "an array of " + std::to_string(value.size());
    if (value.is_object()) return "an object";
    return value.dump();
}

// Scalars of either kind of document: whole numbers by value whatever their sign type.
bool sameScalar(const nlohmann::ordered_json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        // Signs are compared first, because read as unsigned -1 would equal 18446744073709551615.
        // A 5 stored as signed still equals a 5 stored as unsigned.
        const bool aNegative = !a.is_number_unsigned() && a.get<int64_t>() < 0;
        const bool bNegative = !b.is_number_unsigned() && b.get<int64_t>() < 0;
        if (aNegative != bNegative) return false;
        return aNegative ? a.get<int64_t>() == b.get<int64_t>() : a.get<uint64_t>() == b.get<uint64_t>();
    }
    // An expected 2.0 matches a recorded 2, but an expected whole number does not match a recorded
    // float. The comparison is exact, with no tolerance.
    if (a.is_number_float() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_boolean() && b.is_boolean()) return a.get<bool>() == b.get<bool>();
    // Values of different kinds end up here and count as different, as only two nulls are equal.
    return a.is_null() && b.is_null();
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

}  // namespace

std::string shortText(const nlohmann::json& value) {
    return scalarText(value);
}

// Returns true when a difference was found, and leaves `difference` untouched otherwise. It goes
// down both values together in the expected order and stops at the first mismatch. The order of
// fields in the recorded object does not matter.
bool find(const nlohmann::ordered_json& expected, const nlohmann::json& recorded, const std::string& path,
          std::string& difference) {
    const std::string where = path.empty() ? "the line" : path;
    if (expected.is_object()) {
        if (!recorded.is_object()) {
            difference = where + ": expected an object, recorded " + scalarText(recorded);
            return true;
        }
        for (const auto& item : expected.items()) {
            const auto found = recorded.find(item.key());
            if (found == recorded.end()) {
                difference = join(path, item.key()) + ": missing (expected " + scalarText(item.value()) + ")";
                return true;
            }
            if (find(item.value(), *found, join(path, item.key()), difference)) return true;
        }
        // By now every expected field is present and equal, so only surplus fields can still
        // differ.
        for (const auto& item : recorded.items()) {
            if (!expected.contains(item.key())) {
                difference = join(path, item.key()) + ": unexpected field";
                return true;
            }
        }
        return false;
    }
    if (expected.is_array()) {
        // Sizes must agree before the loop, which indexes both arrays with the same `i`.
        if (!recorded.is_array() || recorded.size() != expected.size()) {
            difference = where + ": expected " + scalarText(expected) + ", recorded " + scalarText(recorded);
            return true;
        }
        // The index joins the path, so a wrong score of the third seat is reported as
        // "seats[2].score".
        for (size_t i = 0; i < expected.size(); ++i)
            if (find(expected[i], recorded[i], where + "[" + std::to_string(i) + "]", difference))
                return true;
        return false;
    }
    if (sameScalar(expected, recorded)) return false;
    difference = where + ": expected " + scalarText(expected) + ", recorded " + scalarText(recorded);
    return true;
}

}  // namespace CxJsonDifference
