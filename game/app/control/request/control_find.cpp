// Reading and matching the "find" object of the control channel.
#include "game/app/control/request/control_find.h"

#include <climits>
#include <cstdint>

namespace {

// Reads a "find" object into optional fields and tests nodes against them. Parsing checks each
// field's type as it goes and stops at the first bad one with a reason. Matching treats an unset
// field as no condition and asks the node only for what is set, so costly facts are not fetched
// needlessly. The "under" path is only read and checked here; following it is left to the caller.
bool readString(const nlohmann::json& value, const char* field, std::optional<std::string>& out,
                std::string& error) {
    if (!value.is_string()) {
        error = std::string("\"") + field + "\" must be a string";
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// An integer that is an int: JSON integers beyond it would wrap into some other tag.
bool isTag(const nlohmann::json& value) {
    // Unsigned values are tested as such: read as int64_t, 18446744073709551615 would become -1
    // and pass for a tag.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    // A number written with a fraction, even 3.0, is not an integer here.
    if (!value.is_number_integer()) return false;
    const auto number = value.get<int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
}

// The wanted name must start right after a slash: "back03.png" does not find
// "images/gu_back03.png", because the character before it is "_".
bool imageMatches(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    // Being strictly longer keeps the subtraction from wrapping and leaves a character before the
    // ending to look at.
    return shown.size() > wanted.size() &&
           shown.compare(shown.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           shown[shown.size() - wanted.size() - 1] == '/';
}

}  // namespace

bool CxControlFind::parse(const nlohmann::json& find, CxControlFind& query, std::string& error) {
    // Clears what an earlier find left; "under" is appended to, so old tags would otherwise stay
    // in front of the new ones.
    query = CxControlFind();
    if (!find.is_object()) {
        error = "\"find\" must be an object of fields (tag, name, text, textKey, image, class, under)";
        return false;
    }
    // An empty object would set no condition, and matches would then accept every node.
    if (find.empty()) {
        error = "\"find\" names no field";
        return false;
    }
    for (const auto& [field, value] : find.items()) {
        if (field == "tag") {
            if (!isTag(value)) {
                error = "\"tag\" must be an integer from -2147483648 to 2147483647";
                return false;
            }
            query.tag = value.get<int>();
        } else if (field == "name") {
            if (!readString(value, "name", query.name, error)) return false;
        } else if (field == "text") {
            if (!readString(value, "text", query.text, error)) return false;
        } else if (field == "textKey") {
            if (!readString(value, "textKey", query.textKey, error)) return false;
        } else if (field == "image") {
            if (!readString(value, "image", query.image, error)) return false;
        } else if (field == "class") {
            if (!readString(value, "class", query.className, error)) return false;
        } else if (field == "under") {
            if (!value.is_array()) {
                error = "\"under\" must be an array of tags from the scene down";
                return false;
            }
            // An empty array is accepted and leaves the path empty, the same as when "under" is
            // not given.
            for (const auto& tag : value) {
                if (!isTag(tag)) {
                    error = "\"under\" must hold integer tags (-2147483648 to 2147483647)";
                    return false;
                }
                query.under.push_back(tag.get<int>());
            }
        } else {
            // Refusing unknown fields keeps a misspelled one from being dropped, which would let
            // the find match more nodes than meant.
            error = "unknown field \"" + field + "\" in \"find\"";
            return false;
        }
    }
    return true;
}

bool CxControlFind::matches(const CxControlNodeFacts& node) const {
    if (tag && node.tag() != *tag) return false;
    if (name && node.name() != *name) return false;
    if (text) {
        const auto shown = node.text();
        // A node without text never matches, even when the wanted text is empty; a label showing
        // an empty text does.
        if (!shown || *shown != *text) return false;
    }
    if (textKey && node.textKey() != *textKey) return false;
    if (image) {
        const auto shown = node.image();
        if (!shown || !imageMatches(*shown, *image)) return false;
    }
    if (className && node.className() != *className) return false;
    return true;
}
