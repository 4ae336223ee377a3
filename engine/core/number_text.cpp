// Locale-independent number text: from_chars/to_chars do not depend on the C locale.
#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace eng::number_text {
namespace {

// from_chars takes no "+" sign; a single leading one is allowed in front of a digit or a dot.
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// On a range error from_chars leaves the value alone: tell overflow from underflow by the sign of
// the decimal exponent the text implies (the digits before the point plus the written exponent).
bool rangeErrorIsOverflow(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < text.size() && text[i] == '0') ++i;  // leading zeros carry no magnitude
    int64_t magnitude = 0;
    bool seenNonZero = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++magnitude;
        seenNonZero = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (seenNonZero) continue;
            if (text[i] == '0') {
                --magnitude;
            } else {
                seenNonZero = true;
            }
        }
    }
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// Reads a real from the start of the text; the end pointer tells how far it went.
std::from_chars_result readReal(std::string_view text, double* out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::from_chars_result result = std::from_chars(first, last, *out, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        std::string_view read(first, static_cast<size_t>(result.ptr - first));
        bool negative = !read.empty() && read[0] == '-';
        if (rangeErrorIsOverflow(read)) {
            *out =
                negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        } else {
            *out = negative ? -0.0 : 0.0;
            result.ec = std::errc();
        }
    }
    return result;
}

}  // namespace

bool parseInteger(std::string_view text, int64_t* out) {
    text = dropPlus(text);
    if (text.empty()) return false;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

bool parseReal(std::string_view text, double* out) {
    text = dropPlus(text);
    if (text.empty()) return false;
    double value = 0;
    std::from_chars_result result = readReal(text, &value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    *out = value;
    return true;
}

double leadingNumber(std::string_view text, bool* found) {
    size_t start = text.find_first_not_of(" \t\n\r\f\v");
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    text = dropPlus(text);
    double value = 0;
    std::from_chars_result result = readReal(text, &value);
    // "inf" and "nan" spelled out are numbers to from_chars; a leading number wants digits.
    bool ok = result.ptr != text.data() && (result.ec == std::errc() || std::isinf(value));
    if (ok) {
        size_t i = (text[0] == '-') ? 1 : 0;
        ok = i < text.size() && (isDigit(text[i]) || text[i] == '.');
    }
    if (found) *found = ok;
    return ok ? value : 0.0;
}

std::string formatReal(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";  // cannot happen: 64 characters hold any double
    return std::string(buffer, end);
}

}  // namespace eng::number_text
