// The XML document owner: reading from texts and files, key search and its comparison hook.
#include <gtest/gtest.h>

#include <strings.h>

#include <string>

#include "engine/core/file_utils.h"
#include "framework/storage/xml.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxXml;

// Covers the owner of a parsed XML document: it is filled from a text, a file or a fresh start,
// searched by key among the children of the root, and changed through setValueForKey. Every key
// comparison in a search goes through a virtual hook that a subclass can replace. The path is
// remembered only for documents tied to a file, and flushDocument needs one. After a purge or a
// failed parse there is no document, and searches and setters report failure.
TEST(XmlTest, FindsTheFirstChildOfTheRootWithTheKey) {
    CCxXml xml;
    ASSERT_TRUE(xml.readDocumentFromString("<r><a>1</a><b><a>nested</a></b><a>2</a></r>",
                                           tinyxml2::PRESERVE_WHITESPACE));
    EXPECT_STREQ(xml.getRootElement()->Name(), "r");
    ASSERT_TRUE(xml.findElement("a"));
    EXPECT_STREQ(xml.findElement("a")->GetText(), "1");
    EXPECT_FALSE(xml.findElement("c"));
    EXPECT_FALSE(xml.findElement(nullptr));
    EXPECT_TRUE(xml.getPath().empty());
    EXPECT_FALSE(xml.flushDocument()) << "a document from a text has nowhere to go";

    xml.purgeDocument();
    EXPECT_FALSE(xml.getRootElement());
    EXPECT_FALSE(xml.findElement("a"));
    EXPECT_FALSE(xml.setValueForKey("a", "1"));
}

TEST(XmlTest, KeySearchGoesThroughTheComparisonHook) {
    class CaseBlindXml : public CCxXml {
        // The null test comes first because strcasecmp must not be given a null pointer.
        bool isStrcmp(const char* a, const char* b) const override { return a && b && strcasecmp(a, b) == 0; }
    };
    CaseBlindXml xml;
    ASSERT_TRUE(xml.initDocumentFile("unused.xml"));
    ASSERT_TRUE(xml.setValueForKey("Volume", "3"));
    ASSERT_TRUE(xml.setValueForKey("VOLUME", "4"));  // the same key for this comparison
    EXPECT_STREQ(xml.findElement("volume")->GetText(), "4");
    // No second element may exist: the setter finds its target through the hook too, so VOLUME
    // replaced the value of Volume.
    EXPECT_FALSE(xml.findElement("volume")->NextSiblingElement());
}

TEST(XmlTest, ReadsFilesAndRemembersTheirPath) {
    storage_test::TempDir dir;
    CCxXml xml;
    EXPECT_FALSE(xml.readDocumentFromFile(dir.file("missing.xml"), tinyxml2::COLLAPSE_WHITESPACE));
    EXPECT_TRUE(xml.getPath().empty()) << "a missing file changes nothing";

    storage_test::writeText(dir.file("doc.html"), "<html>\n  <p>two   words</p>\n</html>");
    ASSERT_TRUE(xml.readDocumentFromFile(dir.file("doc.html"), tinyxml2::COLLAPSE_WHITESPACE));
    EXPECT_EQ(xml.getPath(), dir.file("doc.html"));
    EXPECT_TRUE(xml.isDocumentFileExist());
    EXPECT_STREQ(xml.getRootElement()->FirstChildElement("p")->GetText(), "two words");

    storage_test::writeText(dir.file("empty.xml"), "");
    // An empty file differs from a missing one: it is opened, so the path changes and the old
    // document goes, and only then does parsing fail.
    EXPECT_FALSE(xml.readDocumentFromFile(dir.file("empty.xml"), tinyxml2::PRESERVE_WHITESPACE));
    EXPECT_FALSE(xml.getDocument()) << "the old document is dropped";
    EXPECT_EQ(xml.getPath(), dir.file("empty.xml"));
}

TEST(XmlTest, RelativeNamesAreFoundAlongTheResourceSearchPaths) {
    storage_test::TempDir dir;
    storage_test::writeText(dir.file("rules.html"), "<html><p>page</p></html>");
    eng::FileUtils::getInstance()->setSearchPaths({dir.path()});
    CCxXml xml;
    const bool found = xml.readDocumentFromFile("rules.html", tinyxml2::COLLAPSE_WHITESPACE);
    // The file utilities are shared by the whole process. They are reset before the assertion,
    // which would otherwise leave the test early with the temporary search path still set.
    eng::FileUtils::destroyInstance();
    ASSERT_TRUE(found);
    EXPECT_STREQ(xml.getRootElement()->Name(), "html");
    // The name is kept as the caller gave it, not as the full path it was found under.
    EXPECT_EQ(xml.getPath(), "rules.html");
}

}  // namespace
