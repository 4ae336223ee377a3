// Which addresses reach the desktop's opener, and how they are shown in the log.
#include "platform/desktop/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1&r=2#part", true},
        {"HTTPS://Example.COM/", true},
        {"https://example.com:8443/a;b=$(c)", true},  // legal address characters, harmless without a shell
        {"https://user@example.com/", true},
        {"https://example.com/%E3%83%A9", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://:443/", false},
        {"https://user@/", false},
        {"https://-n.example.com", false},  // would read as an option to some openers
        {"http:/example.com", false},
        {"example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"self://review", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/`id`", false},
        {"https://example.com/\"q\"", false},
        {"https://example.com/<b>", false},
        {"https://example.com/a|b", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/\xE3\x83\xA9", false},  // raw UTF-8 must come percent-escaped
        {"https://example.com/" + std::string(ccx::kMaxWebAddressLength - 20, 'a'), true},
        {"https://example.com/" + std::string(ccx::kMaxWebAddressLength - 19, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ccx::isWebAddress(c.url), c.accepted) << "'" << c.url << "'";
}

TEST(WebAddressTest, TheLogShowsSchemeAndHostButNoUserPathOrQuery) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://example.com", "https://example.com"},
        {"https://example.com/", "https://example.com/\xE2\x80\xA6"},
        {"https://user:secret@example.com/reset?token=abc", "https://example.com/\xE2\x80\xA6"},
        {"http://example.com?token=abc", "http://example.com/\xE2\x80\xA6"},
        {"ftp://user:secret@example.com", "(refused address)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ccx::describeWebAddress(c.url), c.shown) << c.url;
}

}  // namespace
