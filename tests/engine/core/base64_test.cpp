// Base64: the standard test vectors, white space, missing padding and refused input.
#include <gtest/gtest.h>

#include "engine/core/base64.h"

namespace {

// Checks the encoder against known pairs, then the decoder on the same pairs, on all byte values
// and on irregular text. Decoding reports success by its return value and hands the bytes back
// through a string, which a refusal must leave empty.
TEST(Base64Test, StandardVectorsBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(eng::base64Encode(bytes), text);
        // Old content shows that decoding replaces the string, also when the result is empty.
        std::string decoded = "stale";
        EXPECT_TRUE(eng::base64Decode(text, &decoded));
        EXPECT_EQ(decoded, bytes);
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // The lengths leave 2, 0 and 1 bytes over after groups of three, so the encoded text ends in
    // one, no and two padding signs.
    for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
        std::string decoded;
        ASSERT_TRUE(eng::base64Decode(eng::base64Encode(bytes.substr(0, length)), &decoded));
        EXPECT_EQ(decoded, bytes.substr(0, length));
    }
}

TEST(Base64Test, LenientAboutLayoutStrictAboutContent) {
    const std::pair<const char*, const char*> accepted[] = {
        {"Zm9v\nYmFy\n", "foobar"},  // wrapped lines, as property-list writers do
        {"  Zm 9v\tYg = = ", "foob"},
        {"Zg", "f"},  // padding left out
        {"Zm8", "fo"},
    };
    for (const auto& [text, bytes] : accepted) {
        SCOPED_TRACE(text);
        std::string decoded;
        EXPECT_TRUE(eng::base64Decode(text, &decoded));
        EXPECT_EQ(decoded, bytes);
    }
    // Among these are a lone last character, which holds only 6 bits of a byte, data after
    // padding, too much padding, and the "-" and "_" of the URL alphabet.
    for (const char* refused : {"Z", "Zm9vY", "Zg=a", "Zm9v!", "Zg===", "=Zg=", "Zm9v====", "Zm-v", "Zm_v"}) {
        SCOPED_TRACE(refused);
        std::string decoded = "stale";
        EXPECT_FALSE(eng::base64Decode(refused, &decoded));
        EXPECT_EQ(decoded, "");
    }
}

}  // namespace
