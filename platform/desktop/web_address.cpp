// The desktop's check of web addresses before they reach the opener.
#include "platform/desktop/web_address.h"

#include <cctype>
#include <cstring>

namespace ccx {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Length of "http://" or "https://" at the start, 0 for any other beginning.
size_t schemeLength(std::string_view url) {
    if (startsWithNoCase(url, "https://")) return 8;
    if (startsWithNoCase(url, "http://")) return 7;
    return 0;
}

// Printable ASCII that RFC 3986 allows in an address (directly or as a percent escape).
bool isAddressByte(unsigned char c) {
    return c > 0x20 && c < 0x7f && std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// The authority (user information, host, port) after the scheme.
std::string_view authorityOf(std::string_view url, size_t scheme) {
    std::string_view rest = url.substr(scheme);
    return rest.substr(0, rest.find_first_of("/?#"));
}

// The host and port without user information.
std::string_view hostOf(std::string_view authority) {
    size_t at = authority.rfind('@');
    return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

}  // namespace

bool isWebAddress(std::string_view url) {
    if (url.empty() || url.size() > kMaxWebAddressLength) return false;
    size_t scheme = schemeLength(url);
    if (scheme == 0) return false;
    for (char c : url) {
        if (!isAddressByte(static_cast<unsigned char>(c))) return false;
    }
    std::string_view host = hostOf(authorityOf(url, scheme));
    // A host is needed, and one that starts with a port separator or a dash is not a host.
    return !host.empty() && host.front() != ':' && host.front() != '-';
}

std::string describeWebAddress(std::string_view url) {
    if (!isWebAddress(url)) return "(refused address)";
    size_t scheme = schemeLength(url);
    std::string text(url.substr(0, scheme));
    text += hostOf(authorityOf(url, scheme));
    if (scheme + authorityOf(url, scheme).size() < url.size()) text += "/\xE2\x80\xA6";  // an ellipsis
    return text;
}

}  // namespace ccx
