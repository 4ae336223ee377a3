// The whole-file replace: through symbolic links onto their target, and never over what is not a
// regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/atomic_file.h"
#include "engine/core/file_utils.h"
#include "tests/engine/core/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isLink(const std::string& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

size_t entryCount(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFileTest, AWriteThroughSymbolicLinksReplacesTheirTargetAndKeepsTheLinks) {
    eng::testing::TempFolder folder;
    const std::string target = folder.write("data/store.xml", "old");
    ::chmod(target.c_str(), 0600);
    // An absolute link to a relative one to the file.
    const std::string relative = folder.path() + "data/relative.xml";
    const std::string absolute = folder.path() + "absolute.xml";
    fs::create_symlink("store.xml", relative);
    fs::create_symlink(relative, absolute);

    std::string reason;
    ASSERT_TRUE(eng::writeFileAtomically(absolute, "new", 3, &reason)) << reason;
    EXPECT_TRUE(isLink(absolute));
    EXPECT_TRUE(isLink(relative));
    EXPECT_EQ(readText(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entryCount(folder.path() + "data"), 2u);  // no temporary file left beside the target

    // The engine's file writer goes the same way; so does a link to a file not made yet.
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("newer", relative));
    EXPECT_EQ(readText(target), "newer");
    fs::create_symlink("later.xml", folder.path() + "dangling.xml");
    ASSERT_TRUE(eng::writeFileAtomically(folder.path() + "dangling.xml", "x", 1));
    EXPECT_TRUE(isLink(folder.path() + "dangling.xml"));
    EXPECT_EQ(readText(folder.path() + "later.xml"), "x");
}

TEST(AtomicFileTest, WhatIsNotARegularFileIsNeverReplaced) {
    eng::testing::TempFolder folder;
    const std::string pipe = folder.path() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string linkToPipe = folder.path() + "to-pipe";
    fs::create_symlink(pipe, linkToPipe);
    const std::string sub = folder.path() + "sub";
    fs::create_directory(sub);
    const std::string loopA = folder.path() + "loop-a";
    fs::create_symlink("loop-b", loopA);
    fs::create_symlink("loop-a", folder.path() + "loop-b");

    for (const std::string& path : {pipe, linkToPipe, sub, loopA}) {
        std::string reason;
        EXPECT_FALSE(eng::isReplaceableTarget(path, &reason)) << path;
        EXPECT_FALSE(eng::writeFileAtomically(path, "x", 1, &reason)) << path;
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(eng::FileUtils::getInstance()->writeStringToFile("x", path)) << path;
    }
    std::error_code error;
    EXPECT_TRUE(fs::is_fifo(pipe, error));
    EXPECT_TRUE(isLink(linkToPipe));
    EXPECT_TRUE(fs::is_directory(sub, error));
    EXPECT_EQ(entryCount(folder.path()), 5u);
    std::string reason;
    eng::isReplaceableTarget(pipe, &reason);
    EXPECT_NE(reason.find("pipe"), std::string::npos) << reason;
    EXPECT_FALSE(eng::writeFileAtomically("", "x", 1));
}

}  // namespace
