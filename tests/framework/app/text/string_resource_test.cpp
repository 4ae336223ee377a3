// The merged string table: first definition wins, unknown keys give the empty text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_utils.h"
#include "framework/app/text/string_resource.h"

namespace {

// Checks the table that merges texts from several sources, filled directly and from property list
// files. insert, insertValue and load all add to one shared instance, where the entry that came
// first stays, and CCxGetStr reads from it as text. Because the instance outlives a test, each
// test destroys it before filling it, and the file tests also replace the file utilities so that
// names resolve in a temporary folder.
TEST(StringResourceTest, FirstDefinitionWinsAndUnknownKeysAreEmpty) {
    ccx::CCxStringResource::destroy();
    auto* table = ccx::CCxStringResource::ref();
    EXPECT_TRUE(table->insert("title", "from string.xml"));
    EXPECT_FALSE(table->insert("title", "from string_ui.xml"));
    EXPECT_EQ(ccx::CCxGetStr("title"), "from string.xml");
    EXPECT_EQ(ccx::CCxGetStr("no_such_key"), "");
    ccx::CCxStringResource::destroy();
    EXPECT_EQ(ccx::CCxGetStr("title"), "");
}

// String table files in a temporary resource folder, and a fresh table for each test.
class StringResourceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-text-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, so pattern holds the real
        // folder name from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        eng::FileUtils::destroyInstance();
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(folder);
        ccx::CCxStringResource::destroy();
    }
    void TearDown() override {
        ccx::CCxStringResource::destroy();
        eng::FileUtils::destroyInstance();
        std::error_code error;
        // The overload with an error code does not throw, so a failed removal cannot break the
        // teardown.
        std::filesystem::remove_all(folder, error);
    }
    void write(const std::string& name, std::string_view dictBody) {
        std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(folder + name)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
            << dictBody << "\n</plist>\n";
    }
    std::string folder;
};

TEST_F(StringResourceFileTest, FilesMergeAndTheFirstDefinitionWins) {
    write("string/string.xml",
          "<dict><key>title</key><string>Maho</string><key>rounds</key><integer>4</integer>"
          "<key>rate</key><real>2.5</real><key>on</key><true/></dict>");
    write("string/string_ui.xml",
          "<dict><key>title</key><string>overridden?</string><key>ok</key><string>OK</string>"
          "<key>list</key><array><string>no</string></array></dict>");
    auto* table = ccx::CCxStringResource::ref();
    EXPECT_TRUE(table->load("string/string.xml"));
    // A repeated key or an unusable entry does not fail the load: title and list are passed over,
    // and ok is still added.
    EXPECT_TRUE(table->load("string/string_ui.xml"));
    EXPECT_EQ(ccx::CCxGetStr("title"), "Maho");
    EXPECT_EQ(ccx::CCxGetStr("ok"), "OK");
    EXPECT_EQ(ccx::CCxGetStr("rounds"), "4");  // numbers become text on lookup
    EXPECT_EQ(ccx::CCxGetStr("rate"), "2.5");
    EXPECT_EQ(ccx::CCxGetStr("on"), "true");
    // The table keeps the number itself; only the text lookup converts it.
    EXPECT_EQ(table->getValue("rounds"), eng::Value(4));
    EXPECT_FALSE(table->hasKey("list"));  // a list is no text
    EXPECT_EQ(ccx::CCxGetStr("list"), "");
    // The five are title, rounds, rate and on from the first file, and ok from the second.
    EXPECT_EQ(table->size(), 5u);
}

TEST_F(StringResourceFileTest, MissingOrBrokenFilesAddNothing) {
    write("broken.xml", "<dict><key>lost</key><string>text</string>");  // the dict is never closed
    write("array.xml", "<array><string>a</string></array>");
    write("empty.xml", "<dict/>");
    auto* table = ccx::CCxStringResource::ref();
    EXPECT_FALSE(table->load("missing.xml"));
    EXPECT_FALSE(table->load("broken.xml"));
    EXPECT_FALSE(table->load("array.xml"));
    EXPECT_FALSE(table->load("string"));  // a folder of that name
    // An empty dictionary is a valid table, so the load succeeds although it adds nothing.
    EXPECT_TRUE(table->load("empty.xml"));
    EXPECT_EQ(table->size(), 0u);
    EXPECT_EQ(ccx::CCxGetStr("lost"), "");
}

TEST(StringResourceValueTest, OnlyTextsAndNumbersAreEntries) {
    ccx::CCxStringResource::destroy();
    auto* table = ccx::CCxStringResource::ref();
    EXPECT_TRUE(table->insertValue("n", eng::Value(-3)));
    // The first entry wins even when the later value is of another type.
    EXPECT_FALSE(table->insertValue("n", eng::Value("later")));
    EXPECT_FALSE(table->insertValue("none", eng::Value()));
    EXPECT_FALSE(table->insertValue("map", eng::Value(eng::ValueMap{})));
    EXPECT_EQ(table->getString("n"), "-3");
    EXPECT_TRUE(table->getValue("none").isNull());
    ccx::CCxStringResource::destroy();
}

}  // namespace
