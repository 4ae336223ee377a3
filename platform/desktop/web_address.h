// Which addresses the desktop hands to its web opener, and how they appear in the log.
#pragma once

#include <string>
#include <string_view>

namespace ccx {

/// The longest address handed to the opener.
inline constexpr size_t kMaxWebAddressLength = 2048;

/// True for an absolute http or https address (scheme in any case) with a host, at most
/// `kMaxWebAddressLength` bytes of printable ASCII, none of them a character that an address
/// never holds unescaped (space, quotes, backslash, backquote, angle and curly brackets, caret,
/// bar). Everything else (other schemes, "self://" instructions, control or non-ASCII bytes) is
/// refused, so the opener only ever sees a plain web address.
bool isWebAddress(std::string_view url);

/// The scheme and host of an address for the log ("https://example.com/…"), without user
/// information, path or query, which may carry private tokens. Anything not a web address
/// gives "(refused address)".
std::string describeWebAddress(std::string_view url);

}  // namespace ccx
