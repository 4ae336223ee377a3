// The attribute readers of the document mark-up.
#include "framework/doc/common/attrib.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "framework/app/color/color.h"

namespace ccx::DocCommon {

namespace {

// Turns mark-up text into colours, lengths, margins, rectangles, anchors and keyword enums. A
// getter of Attrib looks its attribute up through attribute(), then passes the text to the
// matching parse function, to readKeyword() or to tinyxml2's own number reading. The parse
// functions work on views into the caller's text and share no state. A failed reading leaves the
// output as it was, except in parseLength(), which resets it, and parseAnchor(), which may already
// have stored x.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns a view into the same characters, so nothing is copied; text made only of spaces comes
// back empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A run of spaces counts as one break, and spaces at either end add no token. The tokens are views
// and stay valid only as long as the text behind them.
std::vector<std::string_view> splitSpaces(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// The whole token must be a number.
bool toFloat(std::string_view token, float* out) {
    if (token.empty()) return false;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars stops at the first character it cannot use, so comparing end with the token's end
    // is what refuses "1.5px". It takes no leading "+" either.
    if (error != std::errc() || end != token.data() + token.size()) return false;
    *out = value;
    return true;
}

// Trims first, unlike toFloat(), because the pieces of "rgb(1, 2, 3)" still carry the spaces after
// their commas. A number too large for int is refused.
bool toInt(std::string_view token, int* out) {
    token = trim(token);
    if (token.empty()) return false;
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return false;
    *out = value;
    return true;
}

// The numbers of a margin in CSS order (top, right, bottom, left), the shorthands expanded.
bool readFourSides(std::string_view text, float sides[4]) {
    const std::vector<std::string_view> tokens = splitSpaces(text);
    if (tokens.empty() || tokens.size() > 4) return false;
    // Numbers are gathered here first, so a bad token leaves sides unwritten.
    float n[4] = {};
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!toFloat(tokens[i], &n[i])) return false;
    }
    // The number of tokens picks the shorthand: "1 2 3" gives top 1, right and left 2, bottom 3,
    // while "1 2" gives top and bottom 1, right and left 2.
    switch (tokens.size()) {
        case 1:
            sides[0] = sides[1] = sides[2] = sides[3] = n[0];
            break;
        case 2:
            sides[0] = sides[2] = n[0], sides[1] = sides[3] = n[1];
            break;
        case 3:
            sides[0] = n[0], sides[1] = sides[3] = n[1], sides[2] = n[2];
            break;
        default:
            sides[0] = n[0], sides[1] = n[1], sides[2] = n[2], sides[3] = n[3];
            break;
    }
    return true;
}

// A null element or name reads as an absent attribute, which spares the getters their own null
// checks.
const char* attribute(const tinyxml2::XMLElement* element, const char* name) {
    return element && name ? element->Attribute(name) : nullptr;
}

// The position of the matching word is cast straight to the enum, so a word list must follow the
// enumerators' values, counted from 0. Adding or reordering an enumerator means changing its list
// in step.
template <typename Enum, size_t N>
bool readKeyword(const tinyxml2::XMLElement* element, const char* name, const char* const (&words)[N],
                 Enum* out) {
    const char* text = attribute(element, name);
    if (!text) return false;
    for (size_t i = 0; i < N; ++i) {
        if (isStrcmp(text, words[i])) {
            *out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool isStrcmp(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// The word must match exactly, with no trimming, so " left" is refused unless the caller trims it
// first.
bool getHAlign(std::string_view text, HAlign* out) {
    if (text == "left")
        *out = HAlign::kLeft;
    else if (text == "center")
        *out = HAlign::kCenter;
    else if (text == "right")
        *out = HAlign::kRight;
    else
        return false;
    return true;
}

bool getVAlign(std::string_view text, VAlign* out) {
    if (text == "top")
        *out = VAlign::kTop;
    else if (text == "middle")
        *out = VAlign::kMiddle;
    else if (text == "bottom")
        *out = VAlign::kBottom;
    else
        return false;
    return true;
}

bool Attrib::getInt(const tinyxml2::XMLElement* element, const char* name, int* out) {
    // This check must come before the next line, which dereferences the element.
    if (!attribute(element, name)) return false;
    return element->QueryIntAttribute(name, out) == tinyxml2::XML_SUCCESS;
}

// Reads through the int overload, so a fraction is dropped: "1.5" stores 1.0.
bool Attrib::getInt(const tinyxml2::XMLElement* element, const char* name, float* out) {
    int value = 0;
    if (!getInt(element, name, &value)) return false;
    *out = static_cast<float>(value);
    return true;
}

// tinyxml2 reads the leading number and ignores what follows, so "1.5px" gives 1.5 here, while
// toFloat() would refuse it.
bool Attrib::getFloat(const tinyxml2::XMLElement* element, const char* name, float* out) {
    if (!attribute(element, name)) return false;
    return element->QueryFloatAttribute(name, out) == tinyxml2::XML_SUCCESS;
}

bool Attrib::getStr(const tinyxml2::XMLElement* element, const char* name, std::string* out) {
    const char* text = attribute(element, name);
    // Only a missing attribute fails; one that is present but empty stores the empty text and
    // gives true.
    if (!text) return false;
    *out = text;
    return true;
}

bool Attrib::getColor(const tinyxml2::XMLElement* element, const char* name, eng::Color3B* out) {
    const char* text = attribute(element, name);
    // The null test must come first, because a string_view cannot be built from a null pointer.
    return text && parseColor(text, out);
}

bool Attrib::getLength(const tinyxml2::XMLElement* element, const char* name, Length* out) {
    const char* text = attribute(element, name);
    if (!text) return false;
    return parseLength(text, out);
}

bool Attrib::getMargin(const tinyxml2::XMLElement* element, const char* name, CCxMargin* out) {
    const char* text = attribute(element, name);
    return text && parseMargin(text, out);
}

bool Attrib::getRect(const tinyxml2::XMLElement* element, const char* name, eng::Rect* out) {
    const char* text = attribute(element, name);
    return text && parseRect(text, out);
}

bool Attrib::getAnchor(const tinyxml2::XMLElement* element, const char* name, eng::Vec2* out) {
    const char* text = attribute(element, name);
    return text && parseAnchor(text, out);
}

bool Attrib::getAnchorX(const tinyxml2::XMLElement* element, const char* name, float* out) {
    const char* text = attribute(element, name);
    // Trimmed here because parseAnchorX() compares its text as it is; parseAnchor() passes it
    // tokens that are already free of spaces.
    return text && parseAnchorX(trim(text), out);
}

bool Attrib::getAnchorY(const tinyxml2::XMLElement* element, const char* name, float* out) {
    const char* text = attribute(element, name);
    return text && parseAnchorY(trim(text), out);
}

bool Attrib::getAlignH(const tinyxml2::XMLElement* element, const char* name, HAlign* out, float* fraction) {
    const char* text = attribute(element, name);
    // A local takes the result first, so neither out nor fraction changes when the word is
    // unknown.
    HAlign align = HAlign::kLeft;
    if (!text || !getHAlign(text, &align)) return false;
    *out = align;
    if (fraction) *fraction = getAlignFraction(align);
    return true;
}

bool Attrib::getPositionType(const tinyxml2::XMLElement* element, const char* name, PositionType* out) {
    // The order matters: "absolute" is stored as the enumerator with value 2.
    static const char* const kWords[] = {"static", "relative", "absolute", "fixed"};
    return readKeyword(element, name, kWords, out);
}

bool Attrib::getFloatType(const tinyxml2::XMLElement* element, const char* name, FloatType* out) {
    static const char* const kWords[] = {"none", "left", "right"};
    return readKeyword(element, name, kWords, out);
}

bool Attrib::getWhiteSpaceType(const tinyxml2::XMLElement* element, const char* name, WhiteSpaceType* out) {
    static const char* const kWords[] = {"normal", "nowrap"};
    return readKeyword(element, name, kWords, out);
}

bool Attrib::getImageSizeType(const tinyxml2::XMLElement* element, const char* name, ImageSizeType* out) {
    static const char* const kWords[] = {"fixed", "fill", "scale9"};
    return readKeyword(element, name, kWords, out);
}

// --- From text -----------------------------------------------------------------------------------

bool Attrib::parseColor(std::string_view text, eng::Color3B* out) {
    text = trim(text);
    if (!text.empty() && text.front() == '#') {
        const std::string_view digits = text.substr(1);
        // Up to eight digits fit in the 32-bit value. Fewer than six are read as a plain number,
        // so "#FF" is 0x0000FF.
        if (digits.empty() || digits.size() > 8) return false;
        uint32_t rgb = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
        if (error != std::errc() || end != digits.data() + digits.size()) return false;
        const Color3B c = getColor3BFromRGB(rgb);
        *out = eng::Color3B(c.r, c.g, c.b);
        return true;
    }
    constexpr std::string_view kPrefix = "rgb(";
    if (text.size() < kPrefix.size() + 1 || text.substr(0, kPrefix.size()) != kPrefix || text.back() != ')') {
        return false;
    }
    std::string_view inside = text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1);
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const size_t comma = inside.find(',');
        if ((i < 2) != (comma != std::string_view::npos)) return false;  // exactly two commas
        // For the last channel comma is npos, so substr takes the whole remainder. A fourth number
        // or a missing one has already failed the comma test above.
        if (!toInt(inside.substr(0, comma), &channel[i])) return false;
        inside = comma == std::string_view::npos ? std::string_view() : inside.substr(comma + 1);
    }
    // The remainder keeps the sign of v in C++, hence the second step: -1 gives -1, then 255, and
    // 300 gives 44.
    auto wrap = [](int v) { return static_cast<uint8_t>(((v % 256) + 256) % 256); };
    *out = eng::Color3B(wrap(channel[0]), wrap(channel[1]), wrap(channel[2]));
    return true;
}

// Takes the leading integer and looks only at the character right after it: "50%" is 50 percent,
// "12px" is 12 pixels, and "50 %" is 50 pixels because a space follows the digits.
bool Attrib::parseLength(std::string_view text, Length* out) {
    text = trim(text);
    if (text == "auto") {
        *out = Length();
        return true;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Failure overwrites the output with the default length, whereas getLength() leaves it
    // untouched when the attribute is absent.
    if (error != std::errc()) {
        *out = Length();
        return false;
    }
    // The end test comes first, since reading *end at the end of the view would go past the text.
    const bool percent = end != text.data() + text.size() && *end == '%';
    *out = Length(percent ? Length::kPercent : Length::kPixels, static_cast<float>(value));
    return true;
}

// The mark-up order is top, right, bottom, left, but the constructor is given top, bottom, left,
// right: "1 2 3 4" is passed on as 1, 3, 4, 2.
bool Attrib::parseMargin(std::string_view text, CCxMargin* out) {
    float sides[4];
    if (!readFourSides(text, sides)) return false;
    *out = CCxMargin(sides[0], sides[2], sides[3], sides[1]);
    return true;
}

// The margin shorthands apply here too: "10 20" becomes x 10, y 20, width 10, height 20, and a
// single number fills all four.
bool Attrib::parseRect(std::string_view text, eng::Rect* out) {
    float sides[4];
    if (!readFourSides(text, sides)) return false;
    *out = eng::Rect(sides[0], sides[1], sides[2], sides[3]);
    return true;
}

bool Attrib::parseAnchor(std::string_view text, eng::Vec2* out) {
    const std::vector<std::string_view> tokens = splitSpaces(text);
    // A lone token has to be a number, because a keyword names just one axis; "center" by itself
    // is refused.
    if (tokens.size() == 1) {
        float both = 0.0f;
        if (!toFloat(tokens[0], &both)) return false;
        *out = eng::Vec2(both, both);
        return true;
    }
    if (tokens.size() != 2) return false;
    // Written straight into out, so x is already changed if the second token then fails.
    if (!parseAnchorX(tokens[0], &out->x)) return false;
    return parseAnchorY(tokens[1], &out->y);
}

// Keywords are tried before numbers, and a number is stored as written, with no limit to the range
// 0 to 1.
bool Attrib::parseAnchorX(std::string_view text, float* out) {
    HAlign align;
    if (getHAlign(text, &align)) {
        *out = getAlignFraction(align);
        return true;
    }
    return toFloat(text, out);
}

// The fraction runs downwards, from 0 at the top to 1 at the bottom. As in parseAnchorX(), align
// is read only after a keyword has matched and set it.
bool Attrib::parseAnchorY(std::string_view text, float* out) {
    VAlign align;
    if (getVAlign(text, &align)) {
        *out = align == VAlign::kTop ? 0.0f : align == VAlign::kMiddle ? 0.5f : 1.0f;
        return true;
    }
    return toFloat(text, out);
}

}  // namespace ccx::DocCommon
