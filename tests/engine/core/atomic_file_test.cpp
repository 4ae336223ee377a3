// The whole-file replace: through symbolic links onto their target, and never over what is not a
// regular file; the form for writers that need a path, and its two rules for a link in the way;
// a disk that fills up, a read-only folder and a failing flush leave the old file whole.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer that fills its temporary file with the text, as a file-writing library would.
eng::AtomicFileWriter writing(std::string text) {
    return [text](const std::string& temporary) {
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
        return true;
    };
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

TEST(AtomicFileTest, AWriterSeesItsOwnTemporaryFileAndNoPartOfItIsEverVisible) {
    eng::testing::TempFolder folder;
    const std::string path = folder.write("data/file.png", "old");

    // A writer that fails half-way: the old file is intact and the temporary file goes.
    std::string seenDuring;
    std::string reason;
    bool ok = eng::writeFileAtomically(
        path,
        [&](const std::string& temporary) {
            EXPECT_EQ(temporary.rfind(path + ".tmp.", 0), 0u) << "beside the file: " << temporary;
            EXPECT_EQ(readText(temporary), "") << "made empty for the writer";
            std::ofstream(temporary, std::ios::binary) << "ne";  // half of "new"
            seenDuring = readText(path);
            return false;
        },
        eng::LinkRule::kFollow, &reason);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(seenDuring, "old");
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(namesIn(folder.path() + "data"), std::vector<std::string>{"file.png"});

    // A writer that finishes: while it writes the file is still the old one, then the new one.
    ok = eng::writeFileAtomically(
        path,
        [&](const std::string& temporary) {
            std::ofstream(temporary, std::ios::binary) << "new";
            seenDuring = readText(path);
            return true;
        },
        eng::LinkRule::kFollow);
    EXPECT_TRUE(ok);
    EXPECT_EQ(seenDuring, "old");
    EXPECT_EQ(readText(path), "new");
    EXPECT_EQ(namesIn(folder.path() + "data"), std::vector<std::string>{"file.png"});

    // A writer that removes its file, or puts a link to another file in its place: the flush
    // refuses, nothing changes, the other file is untouched.
    const std::string other = folder.write("other", "other");
    for (bool plantLink : {false, true}) {
        SCOPED_TRACE(plantLink);
        ok = eng::writeFileAtomically(
            path,
            [&](const std::string& temporary) {
                fs::remove(temporary);
                if (plantLink) fs::create_symlink(other, temporary);
                return true;
            },
            eng::LinkRule::kReplaceLink);
        EXPECT_FALSE(ok);
        EXPECT_EQ(readText(path), "new");
        EXPECT_EQ(readText(other), "other");
        EXPECT_EQ(namesIn(folder.path() + "data"), std::vector<std::string>{"file.png"});
    }
    for (eng::LinkRule rule : {eng::LinkRule::kFollow, eng::LinkRule::kReplaceLink}) {
        EXPECT_FALSE(eng::writeFileAtomically(folder.path() + "data/", writing("x"), rule));
        EXPECT_FALSE(eng::writeFileAtomically(folder.path() + "none/file", writing("x"), rule));
        EXPECT_FALSE(eng::writeFileAtomically("", writing("x"), rule));
        EXPECT_FALSE(eng::writeFileAtomically(path, eng::AtomicFileWriter(), rule));
    }
    EXPECT_EQ(readText(path), "new");
}

TEST(AtomicFileTest, UnderEachRuleALinkInTheWayIsFollowedOrReplacedItself) {
    eng::testing::TempFolder folder;
    const std::string target = folder.write("data/picture.png", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = folder.path() + "cache/picture.png";
    fs::create_directories(folder.path() + "cache");
    fs::create_symlink(target, link);

    // Followed: the file at the end of the link is replaced, keeping its permissions and the link.
    std::string reason;
    ASSERT_TRUE(eng::writeFileAtomically(link, writing("followed"), eng::LinkRule::kFollow, &reason))
        << reason;
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(readText(target), "followed");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(folder.path() + "data"), std::vector<std::string>{"picture.png"});

    // Replaced: the link becomes a file of its own; what it pointed at stays as it was.
    ASSERT_TRUE(eng::writeFileAtomically(link, writing("own"), eng::LinkRule::kReplaceLink, &reason))
        << reason;
    EXPECT_FALSE(isLink(link));
    EXPECT_EQ(readText(link), "own");
    EXPECT_EQ(readText(target), "followed");
    EXPECT_EQ(namesIn(folder.path() + "cache"), std::vector<std::string>{"picture.png"});
    // A regular file in the place keeps its permissions under this rule too.
    ::chmod(link.c_str(), 0600);
    ASSERT_TRUE(eng::writeFileAtomically(link, writing("again"), eng::LinkRule::kReplaceLink));
    ASSERT_EQ(::stat(link.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link to a pipe is replaced itself, the pipe untouched; a pipe or a folder in the place is
    // never replaced under either rule.
    const std::string pipe = folder.path() + "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string toPipe = folder.path() + "cache/to-pipe";
    fs::create_symlink(pipe, toPipe);
    EXPECT_FALSE(eng::writeFileAtomically(toPipe, writing("x"), eng::LinkRule::kFollow));
    EXPECT_TRUE(isLink(toPipe));
    ASSERT_TRUE(eng::writeFileAtomically(toPipe, writing("x"), eng::LinkRule::kReplaceLink));
    EXPECT_FALSE(isLink(toPipe));
    std::error_code error;
    EXPECT_TRUE(fs::is_fifo(pipe, error));
    fs::create_directory(folder.path() + "cache/sub");
    for (eng::LinkRule rule : {eng::LinkRule::kFollow, eng::LinkRule::kReplaceLink}) {
        for (const std::string& path : {pipe, folder.path() + "cache/sub"}) {
            reason.clear();
            EXPECT_FALSE(eng::writeFileAtomically(path, writing("x"), rule, &reason)) << path;
            EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe, error));
    EXPECT_TRUE(fs::is_directory(folder.path() + "cache/sub", error));
}

// Clears the test seam's fault when a test ends, however it ends.
struct FaultGuard {
    explicit FaultGuard(const eng::WriteFault& fault) { eng::setWriteFaultForTesting(fault); }
    ~FaultGuard() { eng::setWriteFaultForTesting(eng::WriteFault()); }
};

TEST(AtomicFileTest, AFullDiskAReadOnlyFolderOrAFailingFlushKeepTheOldFileAndSaySo) {
    using Kind = eng::WriteFault::Kind;
    const std::string fresh(5000, 'n');
    struct Case {
        const char* what;
        eng::WriteFault fault;
        const char* says;  // in the reason
    };
    const Case cases[] = {
        {"a disk already full", {Kind::kDiskFull, 0}, "No space left"},
        {"a disk that fills up part-way", {Kind::kDiskFull, 1200}, "No space left"},
        {"a disk one byte short", {Kind::kDiskFull, fresh.size() - 1}, "No space left"},
        {"a read-only folder", {Kind::kReadOnly, 0}, "Read-only"},
        {"a failing flush", {Kind::kSyncFails, 0}, "Input/output error"},
    };
    for (const Case& c : cases) {
        eng::testing::TempFolder folder;
        const std::string path = folder.write("store.xml", "old content");
        for (bool byPath : {false, true}) {
            FaultGuard guard(c.fault);
            std::string reason;
            const bool written =
                byPath ? eng::writeFileAtomically(path, writing(fresh), eng::LinkRule::kFollow, &reason)
                       : eng::writeFileAtomically(path, fresh.data(), fresh.size(), &reason);
            EXPECT_FALSE(written) << c.what << (byPath ? " (by path)" : "");
            EXPECT_NE(reason.find(c.says), std::string::npos) << c.what << ": " << reason;
            EXPECT_EQ(readText(path), "old content") << c.what;
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"store.xml"})
                << c.what << ": no leftovers";
        }
    }
    // A disk with room enough takes the write and keeps the rest of its room; once the seam is
    // cleared nothing is counted.
    eng::testing::TempFolder folder;
    const std::string path = folder.write("store.xml", "old");
    {
        FaultGuard guard({Kind::kDiskFull, fresh.size() + 10});
        ASSERT_TRUE(eng::writeFileAtomically(path, fresh.data(), fresh.size()));
        EXPECT_EQ(eng::getWriteFaultForTesting().bytesLeft, 10u);
        ASSERT_TRUE(eng::writeFileAtomically(path, "new!", 4));
        EXPECT_FALSE(eng::writeFileAtomically(path, "seven!!", 7)) << "6 bytes left";
        EXPECT_EQ(readText(path), "new!");
    }
    ASSERT_TRUE(eng::writeFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(readText(path), fresh);
}

}  // namespace
