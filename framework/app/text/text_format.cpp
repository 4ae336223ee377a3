// The small text helpers.
#include "framework/app/text/text_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ccx {

// Turns numbers into bounded or grouped text and cuts text into parts, with no state kept between
// calls. The printf-style helpers, including the templates in the header, pass through
// formatBounded(), so its size limit and its empty result on failure hold for them too.
std::string formatBounded(size_t size, const char* format, ...) {
    if (!format || size == 0) return {};
    std::string out(size, '\0');
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(out.data(), size, format, args);
    va_end(args);
    if (written < 0) return {};
    // vsnprintf returns the length the full text would have had: with size 16 and a 20-character
    // result, written is 20 and the text is cut to 15.
    out.resize(std::min(static_cast<size_t>(written), size - 1));
    return out;
}

std::string itoStr(int n) {
    return std::to_string(n);
}

std::string ftoStrf(const char* format, float x) {
    return formatBounded(16, format, static_cast<double>(x));
}

std::string formatNumber(int64_t n, char separator, int width) {
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    uint64_t rest = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Groups are collected lowest first: 1234567 leaves 567 and 234 here and 1 in rest, so they
    // are read backwards below.
    std::vector<unsigned> groups;
    while (rest >= 1000) {
        groups.push_back(static_cast<unsigned>(rest % 1000));
        rest /= 1000;
    }
    std::string out = n < 0 ? "-" : "";
    out += std::to_string(rest);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const std::string digits = std::to_string(*it);
        out += separator;
        // With width 3 a group of 5 becomes "005"; without the padding 1005 would read "1,5".
        if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
        out += digits;
    }
    return out;
}

std::vector<std::string> splitString(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        // After a trailing separator start equals the text's size and the loop ends, so "a,,b,"
        // gives "a", "" and "b".
        start = end + 1;
    }
    return parts;
}

bool isStrcmp(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace ccx
