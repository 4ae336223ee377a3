// Base64 with the standard alphabet.
#include "engine/core/base64.h"

#include <array>
#include <cstdint>
#include <utility>

namespace eng {
namespace {

// Converts bytes to base64 text and back. The encoder indexes this string with six-bit values; the
// decoder looks each character up in a table built from the same string at compile time, so both
// directions agree on one alphabet. Neither direction keeps state between calls.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The three marker codes are negative so that they cannot collide with a sextet value, 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    // The cast matters where plain char is signed: a negative value must not become an index.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
    table['='] = kPad;
    return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                         static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes stay zero. The single byte 0x4D gives sextets 19 and 16, so the
        // text is "TQ==".
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool base64Decode(std::string_view text, std::string* bytes) {
    bytes->clear();
    // Collected locally, so a failure halfway leaves *bytes empty.
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // "=" seen; only white space and more "=" may follow one
    for (char c : text) {
        int8_t code = kDecode[static_cast<unsigned char>(c)];
        if (code == kSpace) continue;
        if (code == kInvalid) return false;
        if (code == kPad) {
            ++padding;
            continue;
        }
        if (padding > 0) return false;  // data after padding
        group = group << 6 | static_cast<uint32_t>(code);
        if (++count == 4) {
            // The cast keeps only the low eight bits, which drops the bytes already written.
            out += static_cast<char>(group >> 16);
            out += static_cast<char>(group >> 8);
            out += static_cast<char>(group);
            group = 0;
            count = 0;
        }
    }
    // A final group of two or three sextets holds one or two bytes; padding must complete it.
    if (count == 1) return false;
    // "TQ" and "TQ==" pass; "TQ=" fails because 2 + 1 is not 4, and "=" alone fails because it
    // completes nothing.
    if (padding > 0 && (count == 0 || count + padding != 4)) return false;
    if (count == 2) {
        // Two sextets are 12 bits: one byte and four filler bits, which the shift drops.
        out += static_cast<char>(group >> 4);
    } else if (count == 3) {
        out += static_cast<char>(group >> 10);
        out += static_cast<char>(group >> 2);
    }
    *bytes = std::move(out);
    return true;
}

}  // namespace eng
