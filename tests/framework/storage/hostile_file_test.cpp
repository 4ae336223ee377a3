// Files the store did not write: each is refused whole, nothing crashes, and the file is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/core/plist.h"
#include "engine/core/xml_limits.h"
#include "framework/storage/user_default_lle.h"
#include "framework/storage/xml.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxUserDefaultLLE;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;

// Feeds hand-made documents to the store, to the XML wrapper and to the property list reader. For
// refused documents the tests go on using the store after the failed load: reads have to give
// zero, setters and flush have to report failure, and the file has to keep its bytes. Accepted
// documents show which departures from the store's own layout still give a value. Keys carry the
// prefix "hdr_" in the files, while the tests set that prefix on the store and ask for the rest of
// the name. Limits are tested for byte length, attribute count and element count.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The result is balanced at any depth, as in "<n><n></n></n>" for 2, so a refusal cannot be put
// down to a missing end tag.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<n>";
    for (int i = 0; i < depth; ++i) text += "</n>";
    return text;
}

TEST(HostileFileTest, DocumentsNotWrittenByTheStoreAreRefusedAndKept) {
    // Cut in half for the truncated case, this text of 116 bytes ends at byte 58, two characters
    // into the opening tag of the key.
    const std::string valid =
        kDeclaration + "<userDefaultRoot><hdr_data_version>66304</hdr_data_version></userDefaultRoot>";
    struct Case {
        const char* what;
        std::string content;
    };
    // The binary case passes its length of 11 explicitly, because a string built from the literal
    // alone would stop at the leading zero byte and be empty.
    const Case cases[] = {
        {"not XML", "this is not a save file"},
        {"binary", std::string("\x00\xff\xfe\x01garbage", 11)},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"declaration only", kDeclaration},
        {"unclosed root", kDeclaration + "<userDefaultRoot><a>1</a>"},
        {"another root", kDeclaration + "<plist><a>1</a></plist>"},
        {"two roots", valid + "<userDefaultRoot/>"},
        {"duplicate key", kDeclaration + "<userDefaultRoot><a>1</a><b>2</b><a>3</a></userDefaultRoot>"},
        {"key the store cannot write", kDeclaration + "<userDefaultRoot><a:b>1</a:b></userDefaultRoot>"},
        {"element inside a value", kDeclaration + "<userDefaultRoot><a><b>1</b></a></userDefaultRoot>"},
        {"deeply nested", kDeclaration + "<userDefaultRoot>" + nested(20000) + "</userDefaultRoot>"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("basestore.xml");
        writeText(path, c.content);
        CCxUserDefaultLLE store;
        EXPECT_FALSE(store.initWithFilePath(path, true)) << c.what;
        EXPECT_FALSE(store.hasDocument()) << c.what;
        store.setKeyPrefix("hdr_");
        // The odd starting value shows that the getter writes 0 when there is no document, instead
        // of leaving the output alone.
        int value = 77;
        store.getDirectIntegerForKey(&value, "data_version");
        EXPECT_EQ(value, 0) << c.what;
        EXPECT_FALSE(store.isKeyExist("data_version")) << c.what;
        EXPECT_FALSE(store.setDirectIntegerForKey("data_version", 1)) << c.what;
        EXPECT_FALSE(store.setCipheredIntegerForKey("boot_count", 1)) << c.what;
        EXPECT_FALSE(store.flush()) << c.what;
        // Read after both setters and the flush, so it covers those calls as well as the failed
        // load.
        EXPECT_EQ(readText(path), c.content) << c.what << ": the refused file is left as it was";
        // A temporary or backup file beside the refused one would raise the count.
        EXPECT_EQ(dir.entries().size(), 1u) << c.what;
    }
}

TEST(HostileFileTest, HandWrittenStoreDocumentsAreRead) {
    struct Case {
        const char* what;
        std::string content;
        int expected;
    };
    // Spaces around a number are ignored, and the character reference 55 is the digit 7. The
    // number of 30 digits ends at the largest 32-bit integer rather than wrapping.
    const Case cases[] = {
        {"no declaration", "<userDefaultRoot><hdr_a>5</hdr_a></userDefaultRoot>", 5},
        {"comments and spacing",
         kDeclaration +
             "<!-- saved -->\n<userDefaultRoot>\n  <!-- x -->\n  <hdr_a> 6 </hdr_a>\n</userDefaultRoot>\n",
         6},
        {"huge number saturates",
         kDeclaration + "<userDefaultRoot><hdr_a>123456789012345678901234567890</hdr_a></userDefaultRoot>",
         2147483647},
        {"entities", kDeclaration + "<userDefaultRoot><hdr_a>&#55;</hdr_a></userDefaultRoot>", 7},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("basestore.xml");
        writeText(path, c.content);
        CCxUserDefaultLLE store;
        ASSERT_TRUE(store.initWithFilePath(path, true)) << c.what;
        store.setKeyPrefix("hdr_");
        // None of the expected values is 0, so a key that is not found cannot pass as read.
        int value = 0;
        store.getDirectIntegerForKey(&value, "a");
        EXPECT_EQ(value, c.expected) << c.what;
    }
}

TEST(HostileFileTest, DocumentsWhoseParsingCostsTheSquareOfTheirSizeAreRefused) {
    // Each attribute of an element is compared with those before it: 200,000 of them took the
    // parser minutes. Documents of the store and mark-up alike are refused before parsing.
    std::string attributes;
    // The names all differ, so the element is well formed and cannot be refused for a repeated
    // attribute. Comparing each name with those before it would take about 20 billion comparisons.
    for (int i = 0; i < 200000; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    std::string elements;
    // The loop includes the bound, which gives one element more than the maximum even before the
    // root is counted.
    for (size_t i = 0; i <= eng::kMaxXmlElements; ++i) elements += "<e/>";
    // The attributes sit once on the root and once on a key, so checking the root alone would not
    // be enough.
    const std::string texts[] = {
        "<userDefaultRoot" + attributes + "><k>1</k></userDefaultRoot>",
        "<userDefaultRoot><k" + attributes + ">1</k></userDefaultRoot>",
        "<userDefaultRoot>" + elements + "</userDefaultRoot>",
    };
    TempDir dir;
    for (const std::string& text : texts) {
        writeText(dir.file("store.xml"), text);
        CCxUserDefaultLLE store;
        EXPECT_FALSE(store.initWithFilePath(dir.file("store.xml"), true));
        EXPECT_FALSE(store.hasDocument());
        ccx::CCxXml xml;
        EXPECT_FALSE(xml.readDocumentFromString(text, tinyxml2::PRESERVE_WHITESPACE));
        EXPECT_TRUE(eng::readPlistString(text).empty());
    }
    // Quoted "=" and those in comments or CDATA are no attributes; a few real ones are fine.
    EXPECT_TRUE(eng::isXmlWithinLimits("<a b=\"x=y\" c='=='><!-- = = --><![CDATA[ = ]]></a>", 2));
    // The last argument is the number of attributes allowed, inclusive: the two of the element
    // above pass with 2, and the three here do not.
    EXPECT_FALSE(eng::isXmlWithinLimits("<a b=\"1\" c=\"2\" d=\"3\"/>", 2));
    ccx::CCxXml xml;
    EXPECT_TRUE(xml.readDocumentFromString("<doc><p style=\"a\" id=\"b\">text</p></doc>",
                                           tinyxml2::PRESERVE_WHITESPACE));
}

TEST(HostileFileTest, OversizedFileIsRefusedUnread) {
    TempDir dir;
    const std::string path = dir.file("basestore.xml");
    // A valid beginning followed by 100 MB of zeros (a sparse file: cheap to make, huge to read).
    writeText(path, kDeclaration + "<userDefaultRoot>");
    ASSERT_EQ(::truncate(path.c_str(), 100 << 20), 0);
    CCxUserDefaultLLE store;
    EXPECT_FALSE(store.initWithFilePath(path, true));
    EXPECT_FALSE(store.hasDocument());
    EXPECT_FALSE(store.flush());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The size is still 104,857,600 bytes, so neither the failed load nor the flush rewrote the
    // file.
    EXPECT_EQ(info.st_size, 100 << 20);

    ccx::CCxXml xml;
    // One byte over the maximum is the smallest excess, and the text comes from memory, so no file
    // size can be consulted.
    EXPECT_FALSE(xml.readDocumentFromString(std::string(ccx::CCxXml::kMaxDocumentBytes + 1, ' '),
                                            tinyxml2::PRESERVE_WHITESPACE));
}

}  // namespace
