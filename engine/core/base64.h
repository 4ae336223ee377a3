// Base64 (the standard alphabet, with "=" padding) for binary data kept in text files.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The bytes as base64 text, padded to a multiple of four characters, on one line.
std::string base64Encode(std::string_view bytes);

/// Decodes base64 text into *bytes. Whitespace anywhere is skipped and the final padding may be
/// left out; any other character outside the alphabet, padding in the middle or a lone trailing
/// character fails. On failure *bytes is left empty and the result is false.
bool base64Decode(std::string_view text, std::string* bytes);

}  // namespace eng
