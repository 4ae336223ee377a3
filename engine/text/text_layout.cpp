// UTF-8 decoding and line breaking.
#include "engine/text/text_layout.h"

namespace eng {
namespace {

// Converts text between UTF-8 and code points and splits code points into measured lines. Decoding
// comes first: the begin and end of a TextLine are indexes into the decoded text, not byte
// offsets. breakLines first marks where a line may start, using the space, punctuation and
// wide-script tests, then walks the text adding up advances and cuts at the last mark when a line
// grows too wide. Nothing is kept between calls.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters that must not start a line: closing punctuation and small kana marks.
bool isNoLineStart(char32_t c) {
    static constexpr char32_t kList[] =
        U"、。，．・：；？！）」』】〕〉》ー～ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}%";
    for (char32_t x : kList) {
        // The array also holds the literal's terminating zero; without the zero test U+0000 would
        // count as a closing mark.
        if (x != 0 && x == c) return true;
    }
    return false;
}

// Characters that must not end a line: opening brackets.
bool isNoLineEnd(char32_t c) {
    static constexpr char32_t kList[] = U"（「『【〔〈《([{";
    for (char32_t x : kList) {
        if (x != 0 && x == c) return true;
    }
    return false;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass below consumes at least one byte and appends one code point, so the byte count is
    // enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test
        // without this cast.
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) {
                valid = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six low bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Only the lead byte is skipped on failure, so a good character after a broken sequence
        // survives: E3 41 gives U+FFFD and "A". A cut-off E3 81 at the end gives two U+FFFD.
        if (!valid || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Reverses decodeUtf8 for well-formed text, but a U+FFFD put in while decoding is written as its
// own three bytes, so the malformed input is not restored.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isWideScriptChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // supplementary ideographs
}

// Returns at least one line: empty text gives one empty line, and "a\n" gives two. With "ab cde",
// advances of 10 and a limit of 45, "d" would reach 50, so the cut goes back to index 3, giving
// [0, 3) of width 20 and [3, 6) of width 30.
std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, const AdvanceFunction& advance) {
    const size_t n = text.size();
    // A line may start at i when a space ends before it, or a wide-script character meets it,
    // unless the punctuation rules forbid.
    std::vector<bool> canStartAt(n + 1, false);
    for (size_t i = 1; i < n; ++i) {
        const char32_t prev = text[i - 1], cur = text[i];
        if (isSpace(cur) || cur == U'\n') continue;
        // Tested before the wide-script rule, so after a space even closing punctuation may start
        // a line. U+3000 is in the wide range too but counts as a space here.
        if (isSpace(prev)) {
            canStartAt[i] = true;
        } else if ((isWideScriptChar(prev) || isWideScriptChar(cur)) && !isNoLineStart(cur) &&
                   !isNoLineEnd(prev)) {
            canStartAt[i] = true;
        }
    }
    // Sums the advances afresh because the running width may include trailing spaces and
    // characters that move to the next line.
    auto measure = [&](size_t begin, size_t end) {
        while (end > begin && isSpace(text[end - 1])) --end;
        float w = 0.0f;
        for (size_t k = begin; k < end; ++k) w += advance(k > begin ? text[k - 1] : 0, text[k]);
        return w;
    };
    std::vector<TextLine> lines;
    size_t start = 0, i = 0, lastOpportunity = 0;
    float width = 0.0f;
    auto emit = [&](size_t begin, size_t end) { lines.push_back(TextLine{begin, end, measure(begin, end)}); };
    while (i < n) {
        const char32_t c = text[i];
        if (c == U'\n') {
            emit(start, i);
            // Steps over the newline, which therefore belongs to no line.
            start = i = i + 1;
            width = 0.0f;
            lastOpportunity = start;
            continue;
        }
        if (i > start && canStartAt[i]) lastOpportunity = i;
        const float adv = advance(i > start ? text[i - 1] : 0, c);
        // A space never forces a break; it may hang over the edge and is left out of the measured
        // width. Requiring i > start puts at least one character on each wrapped line, so the loop
        // advances even when one glyph exceeds the limit.
        if (maxWidth > 0.0f && i > start && !isSpace(c) && width + adv > maxWidth) {
            // Without a break opportunity since the line began, the word is split before the
            // current character.
            const size_t cut = lastOpportunity > start ? lastOpportunity : i;
            emit(start, cut);
            start = cut;
            while (start < n && isSpace(text[start])) ++start;
            // Goes back to the cut, so characters already counted on the old line are measured
            // again on the new one.
            i = start;
            width = 0.0f;
            lastOpportunity = start;
            continue;
        }
        width += adv;
        ++i;
    }
    emit(start, n);
    return lines;
}

}  // namespace eng
