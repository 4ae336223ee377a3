// Small text helpers: numbers and printf formats into bounded texts, digit groups, splitting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ccx {

/// The printf rules applied to the arguments, cut to size - 1 characters as a buffer of `size`
/// bytes would hold them. A null format or an encoding error gives the empty text.
std::string formatBounded(size_t size, const char* format, ...);

/// n as "%d".
std::string itoStr(int n);

/// The format applied to one integer, cut to Size - 1 characters (Size is 16, 32, 48, 64 or 80).
template <size_t Size = 32>
std::string itoStrf(const char* format, int n) {
    static_assert(Size == 16 || Size == 32 || Size == 48 || Size == 64 || Size == 80,
                  "itoStrf sizes: 16..80");
    return formatBounded(Size, format, n);
}

/// The format applied to one float (promoted to double as printf expects), cut to 15 characters.
std::string ftoStrf(const char* format, float x);

/// The format applied to the arguments, cut to Size - 1 characters (Size is 16, 32 or 64).
/// The arguments are those printf takes (numbers, C strings), never std::string.
template <size_t Size = 64, typename... Args>
std::string toStrf(const char* format, Args... args) {
    static_assert(Size == 16 || Size == 32 || Size == 64, "toStrf sizes: 16, 32 or 64");
    return formatBounded(Size, format, args...);
}

/// n in decimal with digit groups of three: the leading group as it is, with the sign, every
/// further group zero-padded to `width` digits, groups joined by `separator`
/// (-1234567, ',', 3 gives "-1,234,567").
std::string formatNumber(int64_t n, char separator, int width);

/// The parts between separators, in order, as reading lines split at `separator` gives them:
/// empty parts inside are kept, a trailing separator adds no empty part, "" gives none.
std::vector<std::string> splitString(const std::string& text, char separator);

/// Exact equality of two zero-terminated texts; a null text equals nothing.
bool isStrcmp(const char* a, const char* b);

}  // namespace ccx
