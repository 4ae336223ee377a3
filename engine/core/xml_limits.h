// A cheap look at an XML text before it is parsed, so that no document costs more than its size.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

/// The most attributes one element may carry in a document the program reads (its own files
/// have at most one). The parser compares each new attribute with those before it, so its cost
/// grows with the square of the count: 200,000 attributes take minutes.
constexpr size_t kMaxXmlAttributesPerElement = 64;
/// The most elements a document the program reads may hold (each costs the parser a node).
constexpr size_t kMaxXmlElements = size_t{1} << 18;

/// True when a one-pass scan of text (comments, CDATA sections, processing instructions and
/// declarations skipped) finds no element with more than maxAttributes attributes and at most
/// maxElements elements. It does not check that the text is well-formed; the parser does that.
bool isXmlWithinLimits(std::string_view text, size_t maxAttributes = kMaxXmlAttributesPerElement,
                       size_t maxElements = kMaxXmlElements);

}  // namespace eng
