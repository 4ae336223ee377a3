// The typed key-value store over one XML document.
#include "framework/storage/user_default.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/core/log.h"

namespace ccx {
namespace {

// A store document has one root, "userDefaultRoot", whose children are elements holding text
// only, each named by a usable key and each name once. This program never writes anything else,
// so anything else was not written by it and is refused rather than half-read.
bool isStoreDocument(const CCxXml& xml) {
    const tinyxml2::XMLElement* root = xml.getRootElement();
    if (!root || !xml.isStrcmp(root->Name(), CCxXml::kRootName) || root->NextSiblingElement()) return false;
    std::unordered_set<std::string> names;
    for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (element->FirstChildElement() || !CCxXml::isValidKey(element->Name())) return false;
        if (!names.insert(element->Name()).second) return false;
    }
    return true;
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a decimal integer the way `atoi` does (leading white space, a sign, digits, anything
// after ignored, no digits giving 0), but saturates instead of overflowing.
int parseInteger(const char* text) {
    while (isSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

CCxUserDefault::~CCxUserDefault() = default;

bool CCxUserDefault::initWithFilePath(const std::string& path, bool readExisting) {
    index_.clear();
    indexed_ = false;
    if (!readExisting || !CCxXml::isFileExist(path)) return xml_.initDocumentFile(path);
    if (!xml_.readDocumentFromFile(path, tinyxml2::PRESERVE_WHITESPACE)) return false;
    if (!isStoreDocument(xml_)) {
        eng::log(eng::LogLevel::kWarning, "%s is not a key-value document", path.c_str());
        xml_.purgeDocument();
        return false;
    }
    return true;
}

void CCxUserDefault::purge() {
    xml_.purgeDocument();
    index_.clear();
    indexed_ = false;
}

tinyxml2::XMLElement* CCxUserDefault::findKey(const char* key) const {
    tinyxml2::XMLElement* root = key ? xml_.getRootElement() : nullptr;
    if (!root) return nullptr;
    if (!indexed_) {
        for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
            index_.emplace(element->Name(), element);  // the first of a name wins, as in document order
        }
        indexed_ = true;
    }
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second;
}

bool CCxUserDefault::setValueText(const char* key, const char* text) {
    if (!key || !CCxXml::isValidKey(key)) return false;
    if (tinyxml2::XMLElement* element = findKey(key)) return CCxXml::setElementValue(element, text);
    tinyxml2::XMLElement* element = xml_.appendElement(key, text);
    if (!element) return false;
    index_.emplace(key, element);
    return true;
}

const char* CCxUserDefault::getValueText(const char* key) const {
    const tinyxml2::XMLElement* element = findKey(key);
    if (!element) return nullptr;
    // A comment in front of the text (a hand-edited file) does not hide the value.
    const tinyxml2::XMLNode* node = element->FirstChild();
    while (node && node->ToComment()) node = node->NextSibling();
    return node && node->ToText() ? node->Value() : nullptr;
}

bool CCxUserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const char* text = getValueText(key);
    return text ? std::strcmp(text, "true") == 0 : defaultValue;
}

int CCxUserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const char* text = getValueText(key);
    return text ? parseInteger(text) : defaultValue;
}

float CCxUserDefault::getFloatForKey(const char* key, float defaultValue) const {
    const double value = getDoubleForKey(key, defaultValue);
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

double CCxUserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const char* text = getValueText(key);
    return text ? std::strtod(text, nullptr) : defaultValue;
}

std::string CCxUserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const char* text = getValueText(key);
    return text ? std::string(text) : defaultValue;
}

bool CCxUserDefault::setBoolForKey(const char* key, bool value) {
    return setValueText(key, value ? "true" : "false");
}

bool CCxUserDefault::setIntegerForKey(const char* key, int value) {
    if (!key) return false;
    char text[32] = {};
    std::snprintf(text, sizeof text, "%d", value);
    return setValueText(key, text);
}

bool CCxUserDefault::setFloatForKey(const char* key, float value) {
    return setDoubleForKey(key, static_cast<double>(value));
}

bool CCxUserDefault::setDoubleForKey(const char* key, double value) {
    if (!key) return false;
    // "%f" of a large double runs to over 300 digits; a 32-character buffer would cut it short and
    // store a different number, so the buffer is sized for the largest one.
    char text[DBL_MAX_10_EXP + 32] = {};
    std::snprintf(text, sizeof text, "%f", value);
    return setValueText(key, text);
}

bool CCxUserDefault::setStringForKey(const char* key, const std::string& value) {
    return setValueText(key, value.c_str());
}

bool CCxUserDefault::isKeyExist(const char* key) const {
    return findKey(key) != nullptr;
}

}  // namespace ccx
