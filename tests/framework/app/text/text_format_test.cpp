// The small text helpers: bounded formats, digit groups and splitting.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/app/text/text_format.h"

namespace {

// Compares the strings and flags returned by the text helpers with literals, so a changed rule
// shows up as a changed string. The size given to a formatter counts one place that is not filled:
// size 16 returns at most 15 characters. The later tests pin how digits are grouped, how a
// separator ends a part and how null pointers compare. No state is shared, so the tests can run in
// any order.
TEST(TextFormatTest, BoundedFormatsCutAtSizeMinusOne) {
    EXPECT_EQ(ccx::itoStr(-42), "-42");
    EXPECT_EQ(ccx::itoStrf<16>("%05d", 42), "00042");
    // 15 characters fit in 16, the 16th is cut; the same rule for every size.
    EXPECT_EQ(ccx::itoStrf<16>("%016d", 7), std::string(15, '0'));
    EXPECT_EQ(ccx::itoStrf<80>("%079d", 7).size(), 79u);
    EXPECT_EQ(ccx::itoStrf<80>("%080d", 7).size(), 79u);
    EXPECT_EQ(ccx::itoStrf<48>("%060d", 7).size(), 47u);
    EXPECT_EQ(ccx::ftoStrf("%.2f", 3.14159f), "3.14");
    EXPECT_EQ(ccx::ftoStrf("%.10f", 1234.5f), "1234.5000000000");  // 15 characters kept
    EXPECT_EQ(ccx::toStrf<32>("%s/%d", "room", 3), "room/3");
    EXPECT_EQ(ccx::toStrf<16>("%s", "abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmno");
    EXPECT_EQ(ccx::toStrf<64>("plain"), "plain");
    // A null format gives an empty string; it must not reach the formatting step.
    EXPECT_EQ(ccx::formatBounded(16, nullptr), "");
}

TEST(TextFormatTest, FormatNumberGroupsDigits) {
    struct Case {
        int64_t n;
        char separator;
        int width;
        const char* expected;
    };
    // Groups hold three digits whatever the width; the width only pads the groups after the first.
    // So 1005 splits into 1 and 5, and width 4 writes the 5 as 0005. The smallest int64_t is
    // listed because its magnitude does not fit in an int64_t, so simply negating it would
    // overflow.
    const Case cases[] = {
        {0, ',', 3, "0"},
        {5, ',', 3, "5"},
        {999, ',', 3, "999"},
        {1000, ',', 3, "1,000"},
        {-999, ',', 3, "-999"},
        {-1000, ',', 3, "-1,000"},
        {1002003, '.', 3, "1.002.003"},
        {-1234567, ',', 3, "-1,234,567"},
        {1000, ',', 0, "1,0"},  // groups padded only to the width asked for
        {1005, ' ', 4, "1 0005"},
        {std::numeric_limits<int64_t>::min(), ',', 3, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ccx::formatNumber(c.n, c.separator, c.width), c.expected) << c.n;
    }
}

TEST(TextFormatTest, SplitStringLikeReadingLines) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(ccx::splitString("a,b,c", ','), (Parts{"a", "b", "c"}));
    EXPECT_EQ(ccx::splitString("a,,c", ','), (Parts{"a", "", "c"}));
    EXPECT_EQ(ccx::splitString(",a", ','), (Parts{"", "a"}));
    EXPECT_EQ(ccx::splitString("a,b,", ','), (Parts{"a", "b"}));  // no trailing empty part
    // A separator closes the part before it: the first comma closes "a", the second an empty part,
    // and nothing follows.
    EXPECT_EQ(ccx::splitString("a,,", ','), (Parts{"a", ""}));
    EXPECT_EQ(ccx::splitString("", ','), Parts{});
    EXPECT_EQ(ccx::splitString("abc", ','), (Parts{"abc"}));
}

TEST(TextFormatTest, IsStrcmpIsExactAndNullSafe) {
    EXPECT_TRUE(ccx::isStrcmp("koma", "koma"));
    EXPECT_FALSE(ccx::isStrcmp("koma", "Koma"));
    EXPECT_FALSE(ccx::isStrcmp("koma", "kom"));
    EXPECT_FALSE(ccx::isStrcmp(nullptr, "koma"));
    // Two nulls do not count as equal.
    EXPECT_FALSE(ccx::isStrcmp(nullptr, nullptr));
}

}  // namespace
