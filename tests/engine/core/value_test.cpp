// The variant value: conversions between kinds, deep copies and equality.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/value.h"

namespace {

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

// One row of the conversion table: a value and what each accessor must return for it. The text is
// compared by content, since asString is checked against it through a string comparison.
struct Conversion {
    const char* name;
    Value value;
    bool asBool;
    int asInt;
    int64_t asInt64;
    double asDouble;
    const char* asString;
};

TEST(ValueTest, ScalarConversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers that do not fit clamp to the nearest limit: 1 << 40 is 1099511627776, so asInt gives
    // INT_MAX while asInt64 keeps it. Text is read up to where its leading number ends, so "2.5 s"
    // gives 2.5 and 2. The largest 64-bit text must not pass through a double, which would round
    // it up to 2 to the power 63. asBool on text does not follow the number: "abc" and "0 apples"
    // read as 0 but are true, because the text as a whole is neither empty, zero nor false.
    const Conversion cases[] = {
        {"none", Value(), false, 0, 0, 0.0, ""},
        {"true", Value(true), true, 1, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0, 0.0, "false"},
        {"integer", Value(42), true, 42, 42, 42.0, "42"},
        {"negative integer", Value(-7), true, -7, -7, -7.0, "-7"},
        {"integer beyond int", Value(int64_t{1} << 40), true, INT_MAX, int64_t{1} << 40, 1099511627776.0,
         "1099511627776"},
        {"integer below int", Value(-(int64_t{1} << 40)), true, INT_MIN, -(int64_t{1} << 40),
         -1099511627776.0, "-1099511627776"},
        {"double cut toward zero", Value(2.75), true, 2, 2, 2.75, "2.75"},
        {"negative double cut toward zero", Value(-2.75), true, -2, -2, -2.75, "-2.75"},
        {"double without fraction", Value(3.0), true, 3, 3, 3.0, "3"},
        {"shortest text that reads back", Value(0.1), true, 0, 0, 0.1, "0.1"},
        {"huge double clamps", Value(1e300), true, INT_MAX, INT64_MAX, 1e300, "1e+300"},
        {"huge negative double clamps", Value(-1e300), true, INT_MIN, INT64_MIN, -1e300, "-1e+300"},
        {"zero double", Value(0.0), false, 0, 0, 0.0, "0"},
        {"float", Value(1.5f), true, 1, 1, 1.5, "1.5"},
        {"text with a leading number", Value("42px"), true, 42, 42, 42.0, "42px"},
        {"text with spaces and a sign", Value("  -12"), true, -12, -12, -12.0, "  -12"},
        {"text with a real", Value("2.5 s"), true, 2, 2, 2.5, "2.5 s"},
        {"text with an exponent", Value("1e3"), true, 1000, 1000, 1000.0, "1e3"},
        {"text with a plus", Value("+8"), true, 8, 8, 8.0, "+8"},
        {"text without a number", Value("abc"), true, 0, 0, 0.0, "abc"},
        {"hex text is not read as hex", Value("0x10"), true, 0, 0, 0.0, "0x10"},
        {"empty text", Value(""), false, 0, 0, 0.0, ""},
        {"text zero", Value("0"), false, 0, 0, 0.0, "0"},
        {"text real zero", Value(" 0.0 "), false, 0, 0, 0.0, " 0.0 "},
        {"text false in capitals", Value("FALSE"), false, 0, 0, 0.0, "FALSE"},
        {"text starting with zero is still text", Value("0 apples"), true, 0, 0, 0.0, "0 apples"},
        {"largest 64-bit text is exact", Value("9223372036854775807"), true, INT_MAX, INT64_MAX,
         9223372036854775807.0, "9223372036854775807"},
        {"text beyond 64 bits saturates", Value("-99999999999999999999"), true, INT_MIN, INT64_MIN, -1e20,
         "-99999999999999999999"},
        {"text beyond the double range", Value("1e999"), true, INT_MAX, INT64_MAX,
         std::numeric_limits<double>::infinity(), "1e999"},
        {"list", Value(ValueVector{Value(1)}), false, 0, 0, 0.0, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), false, 0, 0, 0.0, ""},
        {"NaN is not zero but no integer", Value(nan), true, 0, 0, nan, "nan"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asInt64(), c.asInt64);
        // NaN compares unequal to everything, itself included, so the row that expects it needs
        // its own check.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            // Allows a difference of a few units in the last place, and takes equal infinities as
            // equal.
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        }
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, NarrowConversionsSaturate) {
    // 1e300 is beyond the largest float, about 3.4e38. It becomes infinity, unlike the integer
    // conversions, which stop at the largest value.
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Value("0.25").asFloat(), 0.25f);
    // A negative number stops at 0. Plain wrapping would turn -5 into 4294967291.
    EXPECT_EQ(Value(-5).asUnsignedInt(), 0u);
    EXPECT_EQ(Value(int64_t{1} << 40).asUnsignedInt(), UINT_MAX);
    // 4000000000 lies between INT_MAX and UINT_MAX, so the conversion must not go through int,
    // which would clamp it to 2147483647.
    EXPECT_EQ(Value(4e9).asUnsignedInt(), 4000000000u);
    EXPECT_EQ(Value(-1.0).asUnsignedInt(), 0u);
}

TEST(ValueTest, KindsAreKeptApart) {
    EXPECT_TRUE(Value(nullptr).isNull());
    // A null text pointer gives none, not an empty string. It has to be caught before a
    // std::string is built from it, which is undefined for null.
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isNull());
    EXPECT_TRUE(Value(7u).isInteger());
    EXPECT_TRUE(Value('x').isInteger());
    EXPECT_TRUE(Value(std::string("t")).isString());
    EXPECT_TRUE(Value(std::string_view("t")).isString());
    EXPECT_TRUE(Value(true).isBool());  // not taken for an integer
    EXPECT_EQ(Value("text").stringRef(), "text");
    // Unlike asString, which would give "5", this accessor does not convert: a value that is not
    // text gives an empty string.
    EXPECT_EQ(Value(5).stringRef(), "");
    EXPECT_TRUE(Value(5).asValueVector().empty());
    EXPECT_TRUE(Value("x").asValueMap().empty());
}

TEST(ValueTest, EqualityIsDeepAndKindStrict) {
    ValueMap nested{{"list", Value(ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(3.5)}})})}};
    EXPECT_EQ(Value(nested), Value(nested));
    ValueMap changed = nested;
    // Changes a number three levels down. The comparison must go through list and map to find it,
    // and the change must not reach nested, which changed was copied from.
    changed["list"].asValueVector()[2].asValueMap()["k"] = Value(3.25);
    EXPECT_NE(Value(nested), Value(changed));
    // These pairs convert to the same number, yet differ in kind. Code that compares values must
    // first bring both sides to one kind if 1 and 1.0 should match.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(), Value::Null);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // This departs from the usual rule for doubles. Without it, a list or map holding a NaN would
    // not equal its own copy.
    EXPECT_EQ(Value(nan), Value(nan));  // a copy of NaN equals its original
    // Doubles are compared as numbers and not by their bits, so the two zeros are equal.
    EXPECT_EQ(Value(0.0), Value(-0.0));
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(1), Value(1)}));
}

TEST(ValueTest, CopiesAreDeepAndMovesLeaveNone) {
    Value original(ValueVector{Value("a"), Value(ValueMap{{"k", Value(1)}})});
    Value copy = original;
    // Changes a map inside the copied list and then the list's length. A copy that shared its
    // contents would show 2 under "k", or a third element, in the original.
    copy.asValueVector()[1].asValueMap()["k"] = Value(2);
    copy.asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueVector().size(), 2u);
    EXPECT_EQ(original.asValueVector()[1].asValueMap().at("k"), Value(1));

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is none by contract
    // The count of 3 includes the element pushed onto the copy, so the move carried over its
    // current contents.
    EXPECT_EQ(moved.asValueVector().size(), 3u);

    // A short text sits inside the string object itself and a longer one in separate memory, so
    // moving them takes different paths in the library.
    const char* longText = "long enough to live outside any small-string buffer of the library";
    Value text(longText);
    Value takenText = std::move(text);
    EXPECT_TRUE(text.isNull());  // NOLINT
    EXPECT_EQ(takenText.stringRef(), longText);
}

TEST(ValueTest, AssigningAPartOfItselfIsSafe) {
    Value list(ValueVector{Value(ValueVector{Value("inner")}), Value(2)});
    // The right side lives inside the list being replaced. The assignment must take the element
    // out before the old contents are freed, or it would read memory that is already gone.
    list = list.asValueVector()[0];
    EXPECT_EQ(list, Value(ValueVector{Value("inner")}));
    Value map(ValueMap{{"child", Value(ValueMap{{"x", Value(1)}})}});
    // The same hazard with a move: the child belongs to the map that is destroyed by the
    // assignment, so its contents must be taken over first.
    map = std::move(map.asValueMap()["child"]);
    EXPECT_EQ(map, Value(ValueMap{{"x", Value(1)}}));
    Value self(5);
    const Value& alias = self;
    self = alias;  // self-assignment, through a reference as a container would do it
    EXPECT_EQ(self, Value(5));
}

TEST(ValueTest, ChangingAccessorsReplaceOtherKinds) {
    Value value("text");
    // On a value that can be changed, this accessor first turns it into an empty list, and the
    // text is lost. The next call drops the list for a map in the same way. Code that just wants
    // to look should check the kind first.
    value.asValueVector().push_back(Value(1));
    EXPECT_TRUE(value.isVector());
    value.asValueMap()["key"] = Value(true);
    EXPECT_TRUE(value.isMap());
    EXPECT_EQ(eng::valueAt(value.asValueMap(), "key"), Value(true));
    // valueAt gives none for a missing key and does not fail, so a lookup needs no test
    // beforehand.
    EXPECT_TRUE(eng::valueAt(value.asValueMap(), "missing").isNull());
    value.clear();
    EXPECT_TRUE(value.isNull());
}

}  // namespace
