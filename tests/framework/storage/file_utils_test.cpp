// File helpers: whole-file reads and writes, the atomic replace, copies, times and path edits.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/storage/file_utils.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxFileUtils;
using storage_test::readText;
using storage_test::TempDir;
using storage_test::writeText;

// Runs the file helpers against real files in temporary directories, and the path helpers on plain
// strings. Files are prepared and checked with writeText and readText rather than with the helpers
// under test, so an error in a helper cannot hide itself. Failing calls are judged by what is left
// on disk as well as by their result: the old content, the directory listing, or the absence of a
// file. One test also lowers a limit that holds for the whole process, and has to lift it again
// before its checks.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(FileUtilsTest, ReadDataGivesBytesOnlyForNonEmptyRegularFiles) {
    TempDir dir;
    writeText(dir.file("empty"), "");
    writeText(dir.file("full"), "abc");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        uint64_t maxLength;
        bool ok;
        std::string expected;
    };
    // The limit is inclusive: the three bytes of "full" pass with a limit of 3 and are refused
    // with 2.
    const Case cases[] = {
        {"missing", UINT64_MAX, false, ""}, {"empty", UINT64_MAX, false, ""},
        {"folder", UINT64_MAX, false, ""},  {"full", UINT64_MAX, true, "abc"},
        {"full", 3, true, "abc"},           {"full", 2, false, ""},  // larger than allowed: refused unread
    };
    for (const Case& c : cases) {
        // Stale bytes go in first, so a failed read has to empty the vector, and a successful one
        // has to replace its content instead of appending to it.
        std::vector<uint8_t> out = {9, 9, 9};
        EXPECT_EQ(CCxFileUtils::readData(dir.file(c.name), &out, c.maxLength), c.ok) << c.name;
        EXPECT_EQ(out, bytesOf(c.expected)) << c.name;
    }
    // The same file was read successfully above, so only the null output can cause this refusal.
    EXPECT_FALSE(CCxFileUtils::readData(dir.file("full"), nullptr));
}

TEST(FileUtilsTest, WriteDataCreatesOrTruncates) {
    TempDir dir;
    const std::string path = dir.file("data.bin");
    // The old text is longer than the new one on purpose: without truncation the file would read
    // "newuch longer old content" after the first write.
    writeText(path, "a much longer old content");
    EXPECT_TRUE(CCxFileUtils::writeData(path, "new", 3));
    EXPECT_EQ(readText(path), "new");
    // Null data is valid together with length 0 and empties the file.
    EXPECT_TRUE(CCxFileUtils::writeData(path, nullptr, 0));
    EXPECT_EQ(readText(path), "");
    // Parent folders are not created on the way; a missing one makes the write fail.
    EXPECT_FALSE(CCxFileUtils::writeData(dir.file("no/such/folder"), "x", 1));
}

TEST(FileUtilsTest, AtomicWriteReplacesTheWholeFileAndLeavesNothingBehind) {
    TempDir dir;
    const std::string path = dir.file("store.xml");
    ASSERT_TRUE(CCxFileUtils::writeFileAtomically(path, "first", 5));
    EXPECT_EQ(readText(path), "first");

    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(CCxFileUtils::writeFileAtomically(path, "second, longer", 14));
    EXPECT_EQ(readText(path), "second, longer");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. The new content arrives by a rename, so the
    // 0640 set between the two writes survives only if it is carried over to the file that takes
    // the old one's place.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";

    ASSERT_TRUE(CCxFileUtils::writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(readText(path), "");
    // A temporary file left by one of the three writes would show up here as a second name.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"store.xml"});
}

TEST(FileUtilsTest, FailedAtomicWriteKeepsTheOldFile) {
    TempDir dir;
    // The destination is a folder: everything is written, then the rename fails.
    std::filesystem::create_directory(dir.file("taken"));
    EXPECT_FALSE(CCxFileUtils::writeFileAtomically(dir.file("taken"), "data", 4));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));
    // No folder to put the temporary file in.
    EXPECT_FALSE(CCxFileUtils::writeFileAtomically(dir.file("missing/store.xml"), "data", 4));
    EXPECT_FALSE(CCxFileUtils::writeFileAtomically("", "data", 4));
    // Only the folder made by the test may remain, so the first attempt has to remove its
    // temporary file after the rename fails.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken"});
}

// Runs while the process may not write beyond a few bytes into any file, as when the disk fills
// up in the middle of a save.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process. The old limit and handler are kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit limit = saved_;
        // Only the soft limit changes. An unprivileged process may raise that again up to the hard
        // limit, but could not undo a lowered hard limit.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is lifted first, so no write can meet the low
    // limit once the previous signal handling is back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST(FileUtilsTest, WriteInterruptedHalfwayLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string atomic = dir.file("atomic.xml");
    const std::string plain = dir.file("plain.xml");
    const std::string old = "<old>complete</old>";
    writeText(atomic, old);
    writeText(plain, old);
    // 10000 bytes against a limit of 100 makes the write stop partway, while the 19 bytes of the
    // old text fit and are written before the limit applies.
    const std::string replacement(10000, 'n');
    // The results are kept outside the block so that the checks run with the limit lifted; a
    // failure message may itself go to a file.
    bool atomicOk, plainOk;
    {
        FileSizeLimit limit(100);
        atomicOk = CCxFileUtils::writeFileAtomically(atomic, replacement.data(), replacement.size());
        plainOk =
            CCxFileUtils::writeData(plain, replacement.data(), static_cast<unsigned>(replacement.size()));
    }
    EXPECT_FALSE(atomicOk);
    EXPECT_EQ(readText(atomic), old);
    // The plain write shows what the atomic one protects against: a cut-off file.
    EXPECT_FALSE(plainOk);
    // An upper bound rather than an exact size: at most the 100 bytes allowed by the limit can
    // have reached the file.
    EXPECT_LE(readText(plain).size(), 100u);
    EXPECT_EQ(dir.entries().size(), 2u) << "no temporary file is left behind";
}

TEST(FileUtilsTest, CopyNeedsANonEmptySourceAndRespectsOverwrite) {
    TempDir dir;
    writeText(dir.file("source"), "saved progress");
    writeText(dir.file("empty"), "");
    struct Case {
        const char* what;
        const char* source;
        const char* existingDestination;  // null: the destination does not exist
        bool overwrite;
        bool ok;
        const char* destinationAfter;  // null: the destination still does not exist
    };
    // An existing destination without overwrite counts as a failure, not as a copy that was not
    // needed, and its content stays.
    const Case cases[] = {
        {"missing source", "missing", nullptr, true, false, nullptr},
        {"empty source", "empty", nullptr, true, false, nullptr},
        {"new destination", "source", nullptr, false, true, "saved progress"},
        {"kept destination", "source", "older backup", false, false, "older backup"},
        {"replaced destination", "source", "older backup", true, true, "saved progress"},
    };
    for (const Case& c : cases) {
        const std::string destination = dir.file("destination");
        // The cases share one directory, so each starts by clearing the destination of the one
        // before. Removing a file that does not exist is not an error here.
        std::filesystem::remove(destination);
        if (c.existingDestination) writeText(destination, c.existingDestination);
        // The destination is the first argument and the source the second.
        EXPECT_EQ(CCxFileUtils::copy(destination, dir.file(c.source), c.overwrite), c.ok) << c.what;
        // The null case needs its own check, because readText gives an empty string for a missing
        // file as well as for an empty one.
        if (c.destinationAfter) {
            EXPECT_EQ(readText(destination), c.destinationAfter) << c.what;
        } else {
            EXPECT_FALSE(std::filesystem::exists(destination)) << c.what;
        }
    }
}

TEST(FileUtilsTest, ModifiedTimeStampIsTheLocalTimeOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("stamped");
    writeText(path, "x");
    const time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    // Access and modification time get the same whole second.
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
    // The expected fields come from the time zone of the process, so the test holds in any zone;
    // in UTC the hour would be 22 and tm_year 123.
    std::tm expected{};
    ASSERT_TRUE(::localtime_r(&when, &expected));

    std::tm stamp{};
    ASSERT_TRUE(CCxFileUtils::getModifiedTimeStamp(path, stamp));
    // mktime reads the fields as local time, so getting the same second back shows that the stamp
    // is not in UTC unless the zone is.
    EXPECT_EQ(std::mktime(&stamp), when);
    EXPECT_EQ(stamp.tm_year, expected.tm_year);
    EXPECT_EQ(stamp.tm_hour, expected.tm_hour);
    EXPECT_FALSE(CCxFileUtils::getModifiedTimeStamp(dir.file("missing"), stamp));
}

TEST(FileUtilsTest, AppendSuffixGoesBeforeTheExtensionOfTheFileName) {
    // The suffix goes before the last dot of the last path part, or at the end if that part has no
    // dot. Both slash and backslash end a folder, so the dot in "a.d" is ignored. A leading dot
    // counts as the start of an extension, which turns ".hidden" into "-ja.hidden".
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.png", "a/b-ja.png"},
        {"a.d/b", "a.d/b-ja"},
        {"a.d\\b", "a.d\\b-ja"},
        {"b", "b-ja"},
        {"doc/howto/doc_opes.html#page2", "doc/howto/doc_opes-ja.html#page2"},
        {"archive.tar.gz", "archive.tar-ja.gz"},
        {".hidden", "-ja.hidden"},
        {"", "-ja"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(CCxFileUtils::appendSuffixToFileName(name, "-ja"), expected) << name;
    }
}

TEST(FileUtilsTest, AppendPathPutsOneSeparatorBetweenTheParts) {
    struct Case {
        const char* first;
        const char* second;
        bool trailing;
        const char* expected;
    };
    // An empty first part gives an empty result even if the second is not empty, so "" and "b" do
    // not become "b" or "/b". With the trailing flag, two empty parts still give "/", and a
    // separator already at the end is not doubled.
    const Case cases[] = {
        {"a/", "/b", false, "a/b"},
        {"a", "b", false, "a/b"},
        {"a/", "b", false, "a/b"},
        {"a", "/b", false, "a/b"},
        {"a", "b", true, "a/b/"},
        {"a", "b/", true, "a/b/"},
        {"", "", true, "/"},
        {"", "", false, ""},
        {"", "b", false, ""},
        {"a", "", false, "a"},
        {"a", "", true, "a/"},
        {"/", "/", false, "/"},
        {"dir/", "shot.png", false, "dir/shot.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCxFileUtils::appendPath(c.first, c.second, c.trailing), c.expected)
            << "'" << c.first << "' + '" << c.second << "' trailing " << c.trailing;
    }
}

TEST(FileUtilsTest, RemoveExtensionAndAppendFolder) {
    // Unlike the suffix helper, this one cuts at the last dot anywhere in the path: "a.d/b" loses
    // part of its folder name and becomes "a".
    const std::pair<const char*, const char*> extensions[] = {
        {"a/b.png", "a/b"}, {"b", "b"}, {"a.tar.gz", "a.tar"}, {"a.d/b", "a"}, {"", ""},
    };
    for (const auto& [name, expected] : extensions) {
        EXPECT_EQ(CCxFileUtils::removeFileExtension(name), expected) << name;
    }
    // The folder goes in after the last separator, or in front of a bare name, so "/top.txt" stays
    // absolute as "/ja/top.txt".
    const std::pair<const char*, const char*> folders[] = {
        {"a/b.png", "a/ja/b.png"},
        {"b.png", "ja/b.png"},
        {"x/y/z.xml", "x/y/ja/z.xml"},
        {"/top.txt", "/ja/top.txt"},
    };
    for (const auto& [name, expected] : folders) {
        EXPECT_EQ(CCxFileUtils::appendFolderToFileName(name, "ja"), expected) << name;
    }
    // An empty folder name returns the path unchanged instead of producing a double separator.
    EXPECT_EQ(CCxFileUtils::appendFolderToFileName("a/b.png", ""), "a/b.png");
}

}  // namespace
