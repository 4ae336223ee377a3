// Property lists: reading every element kind, round trips, and malformed or hostile documents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "tests/engine/core/temp_folder.h"

namespace {

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

// The body is pasted in unescaped, so a case can pass broken markup and still have a proper
// declaration and wrapper around it.
std::string document(std::string_view body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") +
           std::string(body) + "</plist>\n";
}

// Repeats the opening text depth times, then the inner text, then the closing text as often. Depth
// 2 with array tags gives two arrays, one inside the other. An empty closing text leaves every
// element open.
std::string nested(const char* open, const char* close, int depth, std::string_view inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(PlistTest, ReadsEveryElementKind) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Test//DTD PLIST 1.0//EN" "plist.dtd">
<plist version="1.0">
<!-- a comment where a value could be -->
<dict>
	<key>text</key><string>a &amp; b &lt;c&gt; &#x65E5;</string>
	<key>cdata</key><string><![CDATA[<raw> & ]]>tail</string>
	<key>empty</key><string/>
	<key>spaces</key><string>  both ends  </string>
	<key>count</key><integer> -42 </integer>
	<key>plus</key><integer>+7</integer>
	<key>ratio</key><real>2.5e-3</real>
	<key>tiny</key><real>1e-400</real>
	<key>yes</key><true/>
	<key>no</key><false/>
	<key>when</key><date>2024-05-01T10:00:00Z</date>
	<key>blob</key><data>
		AP8K
		DQ==
	</data>
	<key>list</key><array><integer>1</integer><array/><dict/></array>
	<key></key><string>the empty key</string>
	<key>twice</key><integer>1</integer>
	<key>twice</key><integer>2</integer>
</dict>
</plist>
)";
    ValueMap map = eng::readPlistString(xml);
    // The character reference x65E5 becomes the three UTF-8 bytes E6 97 A5, so text is held as
    // UTF-8 whatever way the document spelled it.
    EXPECT_EQ(map["text"], Value("a & b <c> \xE6\x97\xA5"));
    // Markup characters inside the CDATA section are plain text, and the text that follows the
    // section is joined to it as one string.
    EXPECT_EQ(map["cdata"], Value("<raw> & tail"));
    EXPECT_EQ(map["empty"], Value(""));
    EXPECT_EQ(map["spaces"], Value("  both ends  "));
    // Spaces around a number are ignored, while those around a string, as in the entry before, are
    // part of its text.
    EXPECT_EQ(map["count"], Value(-42));
    EXPECT_EQ(map["plus"], Value(7));
    EXPECT_EQ(map["ratio"], Value(2.5e-3));
    EXPECT_EQ(map["tiny"], Value(0.0));  // too small to hold: zero, not an error
    EXPECT_EQ(map["yes"], Value(true));
    EXPECT_EQ(map["no"], Value(false));
    EXPECT_EQ(map["when"], Value("2024-05-01T10:00:00Z"));  // dates stay text
    // Line breaks and tabs inside the base64 text are skipped: AP8K gives 00 FF 0A and DQ== gives
    // 0D. The explicit length 4 is needed because the first byte is zero, which would end a C
    // string at once.
    EXPECT_EQ(map["blob"], Value(std::string("\x00\xff\n\r", 4)));
    EXPECT_EQ(map["list"], Value(ValueVector{Value(1), Value(ValueVector{}), Value(ValueMap{})}));
    EXPECT_EQ(map[""], Value("the empty key"));
    EXPECT_EQ(map["twice"], Value(2));  // the later entry wins
    // The document has 16 key elements, but the repeated key makes one entry, so 15 remain.
    EXPECT_EQ(map.size(), 15u);
}

TEST(PlistTest, EveryKindRoundTrips) {
    // The length covers four raw bytes and the five characters of " text". Without it the string
    // would end at the leading zero and the entry would test nothing.
    std::string bytes("\x00\x01\xff\xfe text", 9);
    ValueMap map{
        {"true", Value(true)},
        {"false", Value(false)},
        {"zero", Value(0)},
        {"min", Value(std::numeric_limits<int64_t>::min())},
        {"max", Value(std::numeric_limits<int64_t>::max())},
        {"tenth", Value(0.1)},
        {"small", Value(-2.5e-300)},
        {"large", Value(1.7976931348623157e308)},
        {"negative zero", Value(-0.0)},
        {"infinity", Value(-std::numeric_limits<double>::infinity())},
        {"nan", Value(std::numeric_limits<double>::quiet_NaN())},
        {"markup", Value("<a href=\"x\">&amp;</a> ]]> 'q'")},
        {"unicode", Value("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x80\x84")},
        {"line ends", Value("one\r\ntwo\rthree\n")},
        {"padded", Value("\n  both ends \t")},
        {"blank", Value(" ")},
        {"blank mix", Value("\t\r\n ")},
        {"empty", Value("")},
        {"bytes", Value(bytes)},
        {"bad utf-8", Value("\xC0\xAF overlong, \xED\xA0\x80 surrogate")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(ValueMap{})})},
        {"dict", Value(ValueMap{{"inner", Value(ValueMap{{"deep", Value(ValueVector{Value(false)})}})}})},
        {"key <&> \"quoted\"", Value(1)},
        {"", Value("empty key")},
        {" ", Value("blank key")},
    };
    std::string xml = eng::writePlistString(map);
    // An empty text is how the writer reports failure. Stopping here keeps one refused entry from
    // showing up as a mismatch on every key below.
    ASSERT_FALSE(xml.empty());
    ValueMap back = eng::readPlistString(xml);
    // The loop below looks up just the keys that were written, so this count is what would catch
    // an extra entry in the result.
    EXPECT_EQ(back.size(), map.size());
    // The nan entry can pass because Value treats two NaNs as equal. A key lost on the way would
    // read as none and fail here.
    for (const auto& [key, value] : map) EXPECT_EQ(eng::valueAt(back, key), value) << "key [" << key << "]";
    // The texts can match only if the entries come out in the same order and each value is spelled
    // the same way, so this also checks that the output is stable.
    EXPECT_EQ(eng::writePlistString(back), xml);  // written the same way again

    ValueVector list{Value(1), Value(ValueMap{{"a", Value("b")}}), Value(2.5)};
    // A list or a lone value can be the root too, each read back through the reader for its own
    // kind.
    EXPECT_EQ(eng::readPlistVectorString(eng::writePlistString(list)), list);
    EXPECT_EQ(eng::readPlistValueString(eng::writePlistString(Value("just text"))), Value("just text"));
    EXPECT_EQ(eng::readPlistString(eng::writePlistString(ValueMap{})), ValueMap{});
}

TEST(PlistTest, WriterRefusesWhatItCannotCarry) {
    // One entry that cannot be written makes the whole result empty; the valid integer before it
    // is not written on its own.
    EXPECT_EQ(eng::writePlistString(ValueVector{Value(1), Value()}), "");  // an array has no none
    EXPECT_EQ(eng::writePlistString(Value()), "");
    // Byte 07 is a control character that XML 1.0 does not allow, even as a character reference,
    // so a key containing it cannot be written.
    EXPECT_EQ(eng::writePlistString(ValueMap{{"bell\x07", Value(1)}}), "");
    Value deep(ValueVector{});
    // The innermost empty array is already level 1, so starting at 1 ends with exactly
    // kMaxPlistDepth levels. With a limit of 3 the loop would run twice and give three nested
    // arrays. The writer must accept that and refuse the same value wrapped once more.
    for (int i = 1; i < eng::kMaxPlistDepth; ++i) deep = Value(ValueVector{deep});
    EXPECT_FALSE(eng::writePlistString(deep).empty());
    EXPECT_EQ(eng::writePlistString(Value(ValueVector{deep})), "");

    // None entries of a dict are left out: the key reads back as missing.
    ValueMap back =
        eng::readPlistString(eng::writePlistString(ValueMap{{"gone", Value()}, {"kept", Value(1)}}));
    // The outer parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(back, (ValueMap{{"kept", Value(1)}}));
}

TEST(PlistTest, TopLevelKindsAreChecked) {
    std::string array = document("<array><string>x</string></array>");
    // A valid document with the wrong root kind gives the same empty result as a malformed one, so
    // a caller of this reader cannot tell the two apart. The value reader takes any root.
    EXPECT_TRUE(eng::readPlistString(array).empty());
    EXPECT_EQ(eng::readPlistVectorString(array), ValueVector{Value("x")});
    std::string dict = document("<dict><key>k</key><integer>1</integer></dict>");
    EXPECT_TRUE(eng::readPlistVectorString(dict).empty());
    EXPECT_EQ(eng::readPlistValueString(document("<integer>5</integer>")), Value(5));
    // The plist wrapper may be left out.
    EXPECT_EQ(eng::readPlistString("<dict><key>k</key><true/></dict>"), (ValueMap{{"k", Value(true)}}));
}

TEST(PlistTest, MalformedDocumentsGiveNothing) {
    // Each document breaks one rule of the format or of the reader's limits. The truncated case
    // keeps 60 characters, 39 for the declaration with its line end and 21 for the opening plist
    // tag, so it stops before the dict. The binary case gives its length, 12, because it holds a
    // zero byte. 9223372036854775808 is one more than the largest signed 64-bit integer, and must
    // be refused instead of clamped.
    const std::pair<const char*, std::string> cases[] = {
        {"empty input", ""},
        {"not XML", "this is not xml at all"},
        {"binary", std::string("bplist00\x00\xd1\x01\x02", 12)},
        {"truncated", document("<dict><key>a</key><string>b</string>").substr(0, 60)},
        {"cut inside a value", document("<dict><key>a</key><string>b</str")},
        {"wrong nesting", document("<dict><array></dict></array>")},
        {"key without a value", document("<dict><key>a</key><integer>1</integer><key>b</key></dict>")},
        {"value without a key", document("<dict><string>x</string><integer>1</integer></dict>")},
        {"two keys in a row", document("<dict><key>a</key><key>b</key><string>x</string></dict>")},
        {"key with markup", document("<dict><key>a<b/></key><string>x</string></dict>")},
        {"key inside an array", document("<array><key>a</key></array>")},
        {"unknown element", document("<dict><key>a</key><float>1</float></dict>")},
        {"text between entries", document("<dict>loose<key>a</key><true/></dict>")},
        {"element inside a string", document("<array><string>a<b/>c</string></array>")},
        {"text inside true", document("<array><true>yes</true></array>")},
        {"integer beyond 64 bits", document("<array><integer>9223372036854775808</integer></array>")},
        {"integer far beyond 64 bits",
         document("<array><integer>-99999999999999999999999999</integer></array>")},
        {"integer with a fraction", document("<array><integer>1.5</integer></array>")},
        {"empty integer", document("<array><integer/></array>")},
        {"hex integer", document("<array><integer>0x10</integer></array>")},
        {"real beyond the range", document("<array><real>1e999</real></array>")},
        {"real with words", document("<array><real>2.5 m</real></array>")},
        {"bad base64", document("<array><data>!!!!</data></array>")},
        {"two values in the wrapper", document("<dict/><dict/>")},
        {"empty wrapper", document("")},
        {"two root elements", "<dict/><dict/>"},
        {"unknown root", "<root><dict/></root>"},
        {"too deep by one", document(nested("<array>", "</array>", eng::kMaxPlistDepth + 1, ""))},
        {"10000 arrays", document(nested("<array>", "</array>", 10000, "<integer>1</integer>"))},
        {"10000 dicts", document(nested("<dict><key>k</key>", "</dict>", 10000, "<true/>"))},
        {"10000 unclosed arrays", document(nested("<array>", "", 10000, ""))},
        {"undefined entity", document("<array><string>&nope;</string></array")},
    };
    for (const auto& [name, xml] : cases) {
        // Adds the case name to any failure message below, since the expectations are the same for
        // every row.
        SCOPED_TRACE(name);
        // This is the strict check: the two readers below also return nothing for a valid document
        // of the other root kind, but a none here means the document itself was refused.
        EXPECT_TRUE(eng::readPlistValueString(xml).isNull());
        EXPECT_TRUE(eng::readPlistString(xml).empty());
        EXPECT_TRUE(eng::readPlistVectorString(xml).empty());
    }
}

TEST(PlistTest, NestingUpToTheLimitIsRead) {
    Value value = eng::readPlistValueString(document(nested("<array>", "</array>", eng::kMaxPlistDepth, "")));
    int depth = 0;
    // Follows the first element of each list. The innermost list is empty, so the step goes to
    // Value::Null, which is no list and ends the loop after that level has been counted. For two
    // nested arrays the count goes 1, 2 and stops.
    for (const Value* level = &value; level->isVector(); ++depth) {
        level = level->asValueVector().empty() ? &Value::Null : &level->asValueVector()[0];
    }
    EXPECT_EQ(depth, eng::kMaxPlistDepth);
}

TEST(PlistTest, FilesAreFoundAlongTheSearchPaths) {
    eng::testing::TempFolder temp;
    // The shared instance is dropped first so that no root or search path set earlier takes part
    // in the lookups. It is dropped again at the end because its root names a folder that is
    // removed with temp.
    eng::FileUtils::destroyInstance();
    auto* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(temp.path());
    ValueMap map{{"name", Value("sheet")}, {"frames", Value(ValueVector{Value(1), Value(2)})}};
    EXPECT_FALSE(eng::writePlistFile(map, temp.path() + "data/sheet.plist"));  // no such folder
    ASSERT_TRUE(files->createDirectory(temp.path() + "data"));
    ASSERT_TRUE(eng::writePlistFile(map, temp.path() + "data/sheet.plist"));
    // The relative name is looked up below the resource root set above, while the full path on the
    // next line is used as it is. Both must reach the same file.
    EXPECT_EQ(eng::readPlistFile("data/sheet.plist"), map);
    EXPECT_EQ(eng::readPlistFile(temp.path() + "data/sheet.plist"), map);
    EXPECT_TRUE(eng::readPlistFile("data/missing.plist").empty());
    EXPECT_TRUE(eng::readPlistValueFile("data").isNull());  // a folder

    ValueVector list{Value("a"), Value(1)};
    ASSERT_TRUE(eng::writePlistFile(list, temp.path() + "list.plist"));
    EXPECT_EQ(eng::readPlistVectorFile("list.plist"), list);
    EXPECT_FALSE(eng::writePlistFile(ValueVector{Value()}, temp.path() + "bad.plist"));
    EXPECT_FALSE(files->isFileExist(temp.path() + "bad.plist"));  // a failed write leaves no file

    std::string whole = files->getStringFromFile("list.plist");
    // Half of the text is still a plausible start of a list. The reader must not return the
    // entries it met before the cut, so a partly written file counts as no file.
    temp.write("cut.plist", whole.substr(0, whole.size() / 2));
    EXPECT_TRUE(eng::readPlistVectorFile("cut.plist").empty());
    eng::FileUtils::destroyInstance();
}

}  // namespace
