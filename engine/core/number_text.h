// Locale-independent reading and writing of numbers as text, shared by the value type and plists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::number_text {

/// The whole text (an optional sign and decimal digits) as a 64-bit integer; false for anything
/// else, including values outside the range.
bool parseInteger(std::string_view text, int64_t* out);
/// The whole text as a decimal real ("1.5", "-2e10", "inf", "nan"); false for anything else and
/// for values beyond the double range. Values too small to hold become zero.
bool parseReal(std::string_view text, double* out);

/// The number that the text starts with, after leading white space, read as far as it goes;
/// decimal only. Found is false when the text does not start with a number (the result is 0).
/// Values beyond the range saturate to +/- infinity.
double leadingNumber(std::string_view text, bool* found);

/// The shortest decimal text that reads back to the same double ("0.1", "3", "1e+21", "nan").
std::string formatReal(double value);

}  // namespace eng::number_text
