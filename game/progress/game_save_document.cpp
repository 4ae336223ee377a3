// Key listing and the strict reading of value texts of the save file's document.
#include "game/progress/game_save_document.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

// Judges the stored document at two levels, its overall shape and the exact text of a single
// value. The key listing and the shape check walk the root's children directly, while the integer
// check fetches one text through the base class under the full key. Without a root the list is
// empty and the shape is refused.
CxGameSaveDocument::~CxGameSaveDocument() = default;

std::vector<std::string> CxGameSaveDocument::getKeys() const {
    std::vector<std::string> keys;
    const tinyxml2::XMLElement* root = xml_.getRootElement();
    if (!root) return keys;
    for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        keys.emplace_back(element->Name());
    }
    return keys;
}

bool CxGameSaveDocument::isCanonicalInteger(const std::string& key) const {
    const char* text = getValueText(fullKey(key).c_str());
    if (!text) return false;
    const bool negative = *text == '-';
    const char* digits = negative ? text + 1 : text;
    const size_t length = std::strlen(digits);
    // At most ten digits, no leading zero, and "-0" is not a text "%d" writes.
    if (length == 0 || length > 10 || (digits[0] == '0' && (length > 1 || negative))) return false;
    // Ten digits stay below 10,000,000,000, so the 64-bit value cannot overflow and the range test
    // can wait until the end.
    int64_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    return negative ? value <= INT64_C(2147483648) : value <= INT64_C(2147483647);
}

bool CxGameSaveDocument::hasSaveShape(size_t maxKeys) const {
    const tinyxml2::XMLElement* root = xml_.getRootElement();
    if (!root || root->FirstAttribute()) return false;
    // The views point at names held by the document, which must stay unchanged during the walk.
    std::unordered_set<std::string_view> keys;
    for (const tinyxml2::XMLNode* node = root->FirstChild(); node; node = node->NextSibling()) {
        if (const tinyxml2::XMLText* text = node->ToText()) {
            // Only the layout of the indented form stands between the elements.
            const char* value = text->Value();
            // `strspn` gives the length of the leading layout, so anything but the terminator
            // there is real text. CDATA is refused even when blank.
            if (text->CData() || value[std::strspn(value, " \t\r\n")] != '\0') return false;
            continue;
        }
        const tinyxml2::XMLElement* element = node->ToElement();
        // Comments and other node types are not elements and fail here. The size is tested before
        // the insert, so exactly maxKeys keys pass and one more element is refused.
        if (!element || element->FirstAttribute() || keys.size() == maxKeys) return false;
        if (!keys.insert(element->Name()).second) return false;
        const tinyxml2::XMLNode* inside = element->FirstChild();
        // An empty element passes; a second child of whatever type does not.
        if (inside && (!inside->ToText() || inside->ToText()->CData() || inside->NextSibling())) return false;
    }
    return true;
}
