// The key-value store: the document it writes, value formats, defaults and key handling.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "framework/storage/user_default.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxUserDefault;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;

// Takes the store through its life: initWithFilePath gives it a document, setters and getters work
// on that document in memory, flush writes it to the path, and purge drops it. The flag of
// initWithFilePath chooses between reading an existing file (true) and starting afresh whatever
// the file holds (false). Getters fall back to the caller's default when there is no document, no
// such key or no text in its element. Several tests compare the file text exactly, so this
// declaration, with its line feed, has to match what flush puts first.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

class UserDefaultTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Built from dir_, which therefore has to be declared before it: members are initialised in
    // the order of declaration.
    std::string path_ = dir_.file("store.xml");
};

TEST_F(UserDefaultTest, NewStoreFlushedWithoutValuesWritesDeclarationAndEmptyRoot) {
    CCxUserDefault store;
    // Asking to read a file that does not exist yet still succeeds and leaves an empty document.
    ASSERT_TRUE(store.initWithFilePath(path_, true));
    EXPECT_FALSE(store.isXMLFileExist()) << "nothing is written before flush";
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(path_), std::string(kDeclaration) + "<userDefaultRoot/>\n");
    EXPECT_TRUE(store.isXMLFileExist());
    EXPECT_EQ(store.getXMLFilePath(), path_);
}

TEST_F(UserDefaultTest, KeysKeepTheOrderTheyWereFirstSetIn) {
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, false));
    store.setIntegerForKey("hdr_game_version", 66307);
    store.setStringForKey("name", "ab<c>&");
    store.setBoolForKey("flag", true);
    store.setIntegerForKey("hdr_game_version", -12);  // replaced in place
    ASSERT_TRUE(store.flush());
    // The first key stays on top although its value was set last, and the three markup characters
    // of the name come out as entities.
    EXPECT_EQ(readText(path_), std::string(kDeclaration) +
                                   "<userDefaultRoot>\n"
                                   "    <hdr_game_version>-12</hdr_game_version>\n"
                                   "    <name>ab&lt;c&gt;&amp;</name>\n"
                                   "    <flag>true</flag>\n"
                                   "</userDefaultRoot>\n");
}

TEST_F(UserDefaultTest, ValuesAreWrittenInTheirFormatsAndReadBackFromTheFile) {
    {
        // The inner scope ends this store before the file is read again, so the later checks can
        // only be met from the disk.
        CCxUserDefault store;
        ASSERT_TRUE(store.initWithFilePath(path_, true));
        EXPECT_TRUE(store.setIntegerForKey("int", INT_MIN));
        EXPECT_TRUE(store.setDoubleForKey("double", 1.5));
        EXPECT_TRUE(store.setDoubleForKey("huge", 1e300));
        EXPECT_TRUE(store.setFloatForKey("float", 0.25f));
        EXPECT_TRUE(store.setBoolForKey("no", false));
        EXPECT_TRUE(store.setStringForKey("text", "  spaced  text "));
        ASSERT_TRUE(store.flush());
    }
    const std::string file = readText(path_);
    // Real numbers are written with six decimals, so finer digits would be lost. 1.5 and 0.25 are
    // exact in binary and fit, which is why they can be compared for equality below.
    EXPECT_NE(file.find("<int>-2147483648</int>"), std::string::npos);
    EXPECT_NE(file.find("<double>1.500000</double>"), std::string::npos);
    EXPECT_NE(file.find("<float>0.250000</float>"), std::string::npos);
    EXPECT_NE(file.find("<no>false</no>"), std::string::npos);

    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, true));
    EXPECT_EQ(store.getIntegerForKey("int"), INT_MIN);
    EXPECT_EQ(store.getDoubleForKey("double"), 1.5);
    // With six decimals 1e300 takes 301 digits before the point and 308 characters in all, far
    // more than a small fixed buffer would hold.
    EXPECT_EQ(store.getDoubleForKey("huge"), 1e300) << "a long number is written in full, not cut short";
    EXPECT_EQ(store.getFloatForKey("float"), 0.25f);
    // The default is the opposite of the stored value, so a false here must have come from the
    // file.
    EXPECT_FALSE(store.getBoolForKey("no", true));
    EXPECT_EQ(store.getStringForKey("text"), "  spaced  text ") << "white space is preserved";
}

TEST_F(UserDefaultTest, TextsAreReadAsTheLibraryFunctionsWould) {
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, false));
    // One stored text and what each kind of getter must make of it. Only the exact text "true"
    // counts as a true flag, so "TRUE", " true" and "1" are all false. Integers skip leading
    // spaces, take a sign and stop at the first other character: "1e3" is 1 as an integer but 1000
    // as a double.
    struct Case {
        const char* text;
        bool asBool;
        int asInteger;
        double asDouble;
    };
    const Case cases[] = {
        {"true", true, 0, 0.0},
        {"TRUE", false, 0, 0.0},
        {"1", false, 1, 1.0},
        {" true", false, 0, 0.0},
        {"42", false, 42, 42.0},
        {"  -7 apples", false, -7, -7.0},
        {"+15", false, 15, 15.0},
        {"abc", false, 0, 0.0},
        {"2147483647", false, INT_MAX, 2147483647.0},
        {"-2147483648", false, INT_MIN, -2147483648.0},
        {"99999999999999999999", false, INT_MAX, 1e20},  // saturates instead of overflowing
        {"-99999999999999999999", false, INT_MIN, -1e20},
        {"1e3", false, 1, 1000.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store.setStringForKey("value", c.text));
        EXPECT_EQ(store.getBoolForKey("value", true), c.asBool) << c.text;
        // The default 99 is none of the expected results. For "abc" the answer must be 0, because
        // a text that is no number still counts as a present value.
        EXPECT_EQ(store.getIntegerForKey("value", 99), c.asInteger) << c.text;
        EXPECT_EQ(store.getDoubleForKey("value", 99.0), c.asDouble) << c.text;
    }
    // 1e300 fits a double but is beyond the largest float, about 3.4e38, so narrowing it gives
    // infinity with the sign kept.
    ASSERT_TRUE(store.setStringForKey("value", "1e300"));
    EXPECT_EQ(store.getFloatForKey("value"), INFINITY) << "beyond the float range";
    ASSERT_TRUE(store.setStringForKey("value", "-1e300"));
    EXPECT_EQ(store.getFloatForKey("value"), -INFINITY);
}

TEST_F(UserDefaultTest, EveryStringSurvivesAFlushAndAReload) {
    // The parser turns a carriage return into a line feed and drops a text of white space only;
    // these come back only because they are written as character references.
    const std::string texts[] = {
        "\r",       "a\rb", "a\r\nb", "\n",  "\t",    "line\none\n",  " ",       "   ", " a ", "\v\f",
        "\x01\x1f", "\x7f", "&<>\"'", "]]>", "&#xD;", "\xe3\x81\x82", "tab\tin",
    };
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, false));
    // The letter in front of the index is needed, since a key that begins with a digit is refused.
    for (size_t i = 0; i < std::size(texts); ++i)
        store.setStringForKey(("k" + std::to_string(i)).c_str(), texts[i]);
    ASSERT_TRUE(store.flush());
    // The value of the store's own kinds are written as they always were.
    store.setIntegerForKey("n", -12);
    ASSERT_TRUE(store.flush());
    // The character references are for awkward texts only; a plain number must still be written as
    // it is.
    EXPECT_NE(readText(path_).find("<n>-12</n>"), std::string::npos);
    EXPECT_NE(readText(path_).find("<k0>&#xD;</k0>"), std::string::npos) << readText(path_);

    CCxUserDefault again;
    ASSERT_TRUE(again.initWithFilePath(path_, true));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(again.getStringForKey(("k" + std::to_string(i)).c_str(), "missing"), texts[i]) << i;
    }
    // Read from a file and written again, the texts still hold.
    ASSERT_TRUE(again.flush());
    // The third store shows that texts parsed from references are turned into references again on
    // writing. If they were written raw, they would be lost only on this second reload.
    CCxUserDefault third;
    ASSERT_TRUE(third.initWithFilePath(path_, true));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(third.getStringForKey(("k" + std::to_string(i)).c_str(), "missing"), texts[i]) << i;
}

TEST_F(UserDefaultTest, MissingValuesGiveDefaults) {
    // Two elements that are awkward to read: one has no text at all, the other has a comment as
    // its first child, so its number is not the first node inside it.
    writeText(path_, std::string(kDeclaration) +
                         "<userDefaultRoot><empty/><commented><!--x-->5</commented></userDefaultRoot>");
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, true));
    // For the getters an empty element is the same as a missing one, even for strings; only
    // isKeyExist, checked below, tells them apart.
    for (const char* key : {"missing", "empty"}) {
        EXPECT_FALSE(store.getBoolForKey(key));
        EXPECT_TRUE(store.getBoolForKey(key, true)) << key;
        EXPECT_EQ(store.getIntegerForKey(key), 0) << key;
        EXPECT_EQ(store.getIntegerForKey(key, -3), -3) << key;
        EXPECT_EQ(store.getDoubleForKey(key, 2.5), 2.5) << key;
        EXPECT_EQ(store.getFloatForKey(key, 0.5f), 0.5f) << key;
        EXPECT_EQ(store.getStringForKey(key), "") << key;
        EXPECT_EQ(store.getStringForKey(key, "dflt"), "dflt") << key;
    }
    EXPECT_TRUE(store.isKeyExist("empty"));
    EXPECT_FALSE(store.isKeyExist("missing"));
    EXPECT_EQ(store.getIntegerForKey("commented"), 5) << "a comment does not hide the value";
    // Setting a key whose element holds no plain text gives it exactly that text.
    EXPECT_TRUE(store.setIntegerForKey("commented", 8));
    // The element already exists but has no text node, so here the setter has to supply one and
    // not merely change one.
    EXPECT_TRUE(store.setIntegerForKey("empty", 9));
    EXPECT_EQ(store.getIntegerForKey("commented"), 8);
    EXPECT_EQ(store.getIntegerForKey("empty"), 9);
}

TEST_F(UserDefaultTest, NullAndUnusableKeysAreIgnored) {
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, false));
    // A null key is refused by the setters, and the getters treat it like a missing key, giving
    // the caller's default.
    EXPECT_FALSE(store.setIntegerForKey(nullptr, 1));
    EXPECT_FALSE(store.setStringForKey(nullptr, "x"));
    EXPECT_EQ(store.getIntegerForKey(nullptr, 4), 4);
    EXPECT_FALSE(store.isKeyExist(nullptr));
    // Names that could not be read back as elements would corrupt the whole file.
    for (const char* key : {"", "two words", "1st", "a<b", "a/b", "quote\"", "ümlaut"}) {
        EXPECT_FALSE(store.setIntegerForKey(key, 1)) << key;
        EXPECT_FALSE(store.isKeyExist(key)) << key;
    }
    // Digits, dots and hyphens are accepted after the first character, and an underscore may also
    // come first.
    for (const char* key : {"_x", "room_01_win_hand_dft_count", "a.b-c"}) {
        EXPECT_TRUE(store.setIntegerForKey(key, 1)) << key;
    }
    ASSERT_TRUE(store.flush());
    CCxUserDefault reread;
    // Parsing the file again shows that the refused keys left nothing in it that would break the
    // document.
    EXPECT_TRUE(reread.initWithFilePath(path_, true));
    EXPECT_EQ(reread.getIntegerForKey("a.b-c"), 1);
}

TEST_F(UserDefaultTest, WithoutADocumentReadsGiveDefaultsAndWritesFail) {
    writeText(path_, "old file");
    CCxUserDefault store;
    EXPECT_FALSE(store.setIntegerForKey("never", 1)) << "never initialised";
    EXPECT_FALSE(store.flush());

    // The old content is not XML, but with false it is not parsed, so it cannot make the call
    // fail.
    ASSERT_TRUE(store.initWithFilePath(path_, false)) << "a fresh document for an existing file";
    EXPECT_TRUE(store.setIntegerForKey("a", 1));
    // The value just set was never flushed, so it is lost here, and the later flush fails and
    // leaves the file alone.
    store.purge();
    EXPECT_FALSE(store.hasDocument());
    EXPECT_EQ(store.getIntegerForKey("a", 5), 5);
    EXPECT_FALSE(store.setIntegerForKey("a", 2));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readText(path_), "old file");
    EXPECT_EQ(store.getXMLFilePath(), path_) << "the path stays remembered";
}

TEST_F(UserDefaultTest, FreshDocumentReplacesTheFileOnlyAtFlush) {
    writeText(path_, std::string(kDeclaration) + "<userDefaultRoot><old>1</old></userDefaultRoot>");
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, false));
    EXPECT_FALSE(store.isKeyExist("old"));
    store.setIntegerForKey("new", 2);
    // The old content must stay on the disk until flush, so a store that is dropped before then
    // costs the user nothing.
    EXPECT_NE(readText(path_).find("<old>"), std::string::npos);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(path_).find("<old>"), std::string::npos);
    // The directory must hold the store alone, so a flush may not leave a helper file behind.
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"store.xml"});
}

TEST_F(UserDefaultTest, AStorePointedAtAnotherFileSeesOnlyThatFile) {
    writeText(path_, std::string(kDeclaration) + "<userDefaultRoot><a>1</a></userDefaultRoot>");
    const std::string other = dir_.file("other.xml");
    CCxUserDefault store;
    ASSERT_TRUE(store.initWithFilePath(path_, true));
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    // Initialising again replaces the document held so far; its keys must not leak into the new
    // one.
    ASSERT_TRUE(store.initWithFilePath(other, false));
    EXPECT_FALSE(store.isKeyExist("a"));
    EXPECT_TRUE(store.setIntegerForKey("a", 2));
    EXPECT_TRUE(store.setIntegerForKey("b", 3));
    // Needed before the store goes back to the first file, because the next initWithFilePath drops
    // whatever is only in memory.
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(store.initWithFilePath(path_, true));
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    EXPECT_FALSE(store.isKeyExist("b"));
    store.purge();
    EXPECT_FALSE(store.isKeyExist("a"));
    // The same key holds 1 in one file and 2 in the other, so a mix-up between the two would show
    // here.
    ASSERT_TRUE(store.initWithFilePath(other, true));
    EXPECT_EQ(store.getIntegerForKey("a"), 2);
    EXPECT_EQ(store.getIntegerForKey("b"), 3);
}

}  // namespace
