// New files that appear whole under a free name and never replace another file.
#include "platform/desktop/new_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/read_only_folder.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform_test::readFile;
using platform_test::ReadOnlyFolder;
using platform_test::TempFolder;

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(NewFileTest, ATakenNameGetsTheNextNumberAndIsLeftAlone) {
    TempFolder folder;
    folder.write("pics/shot.png", "old");
    // A link planted under the next name is not written through either.
    folder.write("elsewhere/target", "target");
    ASSERT_EQ(::symlink(folder.file("elsewhere/target").c_str(), folder.file("pics/shot-2.png").c_str()), 0);
    const std::string dir = folder.file("pics");
    EXPECT_EQ(ccx::writeNewFile(dir, "shot", ".png", bytes("new")), dir + "/shot-3.png");
    EXPECT_EQ(ccx::writeNewFile(dir + "/", "shot", ".png", bytes("newer")), dir + "/shot-4.png");
    EXPECT_EQ(ccx::writeNewFile(dir, "other", ".png", bytes("")), dir + "/other.png");
    EXPECT_EQ(readFile(dir + "/shot.png"), "old");
    EXPECT_EQ(readFile(folder.file("elsewhere/target")), "target");
    EXPECT_EQ(readFile(dir + "/shot-3.png"), "new");
    EXPECT_EQ(readFile(dir + "/shot-4.png"), "newer");
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"other.png", "shot-2.png", "shot-3.png", "shot-4.png", "shot.png"}));
}

TEST(NewFileTest, NothingIsWrittenWhereNothingCanBe) {
    TempFolder folder;
    folder.write("file", "not a folder");
    std::string error;
    EXPECT_EQ(ccx::writeNewFile(folder.file("missing"), "a", ".png", bytes("x"), &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ccx::writeNewFile(folder.file("file"), "a", ".png", bytes("x")), "");
    EXPECT_EQ(ccx::writeNewFile(folder.path(), "../escape", ".png", bytes("x")), "");
    EXPECT_EQ(ccx::writeNewFile(folder.path(), "", ".png", bytes("x")), "");

    fs::create_directories(folder.file("locked"));
    {
        ReadOnlyFolder readOnly(folder.file("locked"));
        if (!readOnly.isReadOnly()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        error.clear();
        EXPECT_EQ(ccx::writeNewFile(folder.file("locked"), "a", ".png", bytes("x"), &error), "");
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(namesIn(folder.file("locked")).empty());
}

}  // namespace
