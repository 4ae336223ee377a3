// Text layout shared by the label kinds: UTF-8 decoding and line breaking.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Horizontal and vertical alignment of text in its box (0, 1, 2 as the screens number them).
enum class TextHAlignment { kLeft = 0, kCenter = 1, kRight = 2 };
enum class TextVAlignment { kTop = 0, kCenter = 1, kBottom = 2 };

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
/// Encodes code points as UTF-8.
std::string encodeUtf8(std::u32string_view text);

/// True for a character after or before which a line may break without a space (Japanese,
/// Chinese and Korean scripts and full-width forms).
bool isWideScriptChar(char32_t c);

/// One line of laid-out text: code points [begin, end) and its width without trailing spaces.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
};

/// The advance of `current` after `previous` (0 at the start of a line), kerning included.
using AdvanceFunction = std::function<float(char32_t previous, char32_t current)>;

/// Breaks text into lines no wider than maxWidth (0: only at newlines). Lines break at spaces,
/// between characters of the wide scripts (not before closing punctuation such as "、" or "」",
/// not after opening brackets), and inside a word only when a word alone is too wide. Spaces at
/// a break are dropped.
std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, const AdvanceFunction& advance);

}  // namespace eng
