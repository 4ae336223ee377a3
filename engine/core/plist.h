// The XML property-list reader and writer: dict, array, string, integer, real, true, false, date
// and data, into and out of the engine's value type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace eng {

/// The deepest nesting of dicts and arrays that is read or written. Anything deeper is refused
/// as malformed, which keeps both the parser and our walk far from the end of the stack.
constexpr int kMaxPlistDepth = 64;
/// Property-list files larger than this are refused unread (the engine's are a few kilobytes).
constexpr uint64_t kMaxPlistFileBytes = 16u << 20;

/// Reads a property list of any top-level kind. A date is kept as its text, data is decoded from
/// base64 into a text of bytes. A document that is not well-formed XML, has elements in the wrong
/// place, a key without a value, an integer outside 64 bits, a real beyond the double range, bad
/// base64 or nesting deeper than kMaxPlistDepth gives none: nothing of a malformed file is kept.
Value readPlistValueString(std::string_view xml);
/// As readPlistValueString, from a resource file (found along the search paths).
Value readPlistValueFile(std::string_view path);

/// A property list whose top element is a dict; empty when it is another kind or malformed.
ValueMap readPlistString(std::string_view xml);
ValueMap readPlistFile(std::string_view path);
/// A property list whose top element is an array; empty when it is another kind or malformed.
ValueVector readPlistVectorString(std::string_view xml);
ValueVector readPlistVectorFile(std::string_view path);

/// Writes a value as a property-list document; "" when it cannot be written. Text that XML cannot
/// carry exactly (control characters, bytes that are not UTF-8) is written as base64 data, which
/// reads back as the same text. Dict entries that are none are left out (a missing key reads
/// back as none); a none inside an array, a key XML cannot carry or nesting deeper than
/// kMaxPlistDepth makes the write fail.
std::string writePlistString(const Value& root);
std::string writePlistString(const ValueMap& root);
std::string writePlistString(const ValueVector& root);
/// Writes the document to a file (see FileUtils::writeDataToFile); true when it was written.
bool writePlistFile(const Value& root, std::string_view fullPath);
bool writePlistFile(const ValueMap& root, std::string_view fullPath);
bool writePlistFile(const ValueVector& root, std::string_view fullPath);

}  // namespace eng
