// File utilities in a temporary folder: search order, reads and writes, the writable folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "tests/engine/core/temp_folder.h"

namespace {

using eng::FileUtils;

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Sets the variable, or unsets it when value is null. The old value is copied first, since
    // setenv may invalidate what getenv returned. Only the pointer to the name is kept, so the
    // name must outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadValue_ = true;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // hadValue_ tells a variable that was set but empty from one that was not set: the first is
    // set to empty again, the second removed. Nested objects for one variable undo their changes
    // in reverse order.
    ~ScopedEnv() {
        if (hadValue_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool hadValue_ = false;
};

// Gives each test a new FileUtils instance whose resource root is the "res" folder of its own
// temporary folder. The instance is destroyed again in TearDown, so search paths and overrides do
// not reach the next test.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path, the names built below would be relative to the working directory.
        ASSERT_FALSE(temp.path().empty());
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        root = temp.path() + "res/";
        files->setDefaultResourceRootPath(temp.path() + "res");  // the trailing "/" is added
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    eng::testing::TempFolder temp;
    FileUtils* files = nullptr;
    std::string root;
};

// The same name is put in several folders, each with its own text, so the path or the content
// tells which folder won.
TEST_F(FileUtilsTest, FirstSearchPathHoldingTheNameWins) {
    temp.write("res/a/x.txt", "a");
    temp.write("res/b/x.txt", "b");
    temp.write("res/b/only_b.txt", "b");
    temp.write("res/x.txt", "root");
    temp.write("res/root_only.txt", "root");
    temp.write("elsewhere/x.txt", "elsewhere");

    EXPECT_EQ(files->fullPathForFilename("x.txt"), root + "x.txt");  // no search paths: the root
    files->setSearchPaths({"a", "b/"});
    EXPECT_EQ(files->fullPathForFilename("x.txt"), root + "a/x.txt");
    // Folder "a" lacks this name, so the search goes on to "b".
    EXPECT_EQ(files->fullPathForFilename("only_b.txt"), root + "b/only_b.txt");
    // The root is still searched after the listed paths, though it was not listed.
    EXPECT_EQ(files->fullPathForFilename("root_only.txt"), root + "root_only.txt");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    // The flag puts the new path in front, ahead of "a", "b" and the root.
    files->addSearchPath(temp.path() + "elsewhere", true);
    EXPECT_EQ(files->getStringFromFile("x.txt"), "elsewhere");
    // The list comes back in search order: relative entries placed under the root, a "/" at the
    // end of each, and the root itself last.
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{temp.path() + "elsewhere/", root + "a/", root + "b/", root}));

    // Relative search paths follow a later change of the root.
    files->setDefaultResourceRootPath(temp.path());
    // With the root moved up to the temporary folder, "res/b" names the folder that was "b"
    // before.
    files->setSearchPaths({"res/b"});
    EXPECT_EQ(files->getStringFromFile("x.txt"), "b");
}

TEST_F(FileUtilsTest, AFileAndAFolderOfOneNameAreFoundByKind) {
    std::filesystem::create_directories(root + "a/x");
    temp.write("res/a/x/inside.txt", "");
    temp.write("res/b/x", "file in b");
    files->setSearchPaths({"a", "b"});
    // Search path "a" comes first, but its "x" is a folder, so the file in "b" is the answer.
    EXPECT_EQ(files->fullPathForFilename("x"), root + "b/x");  // a file before a folder
    EXPECT_TRUE(files->isFileExist("x"));
    EXPECT_EQ(files->getStringFromFile("x"), "file in b");
    EXPECT_TRUE(files->isDirectoryExist("x"));
    // Listing asks for a folder, so the same name now leads to "a", and the file "x" in "b" does
    // not get in the way.
    EXPECT_EQ(files->listFiles("x"), std::vector<std::string>{root + "a/x/inside.txt"});
}

TEST_F(FileUtilsTest, NamesAreResolvedWithoutCrashingOnOddInput) {
    temp.write("res/x.txt", "x");
    temp.write("neighbour/y.txt", "y");
    EXPECT_EQ(files->getStringFromFile("sub/../x.txt"), "");  // "sub" does not exist
    std::filesystem::create_directories(root + "sub");
    EXPECT_EQ(files->getStringFromFile("sub/../x.txt"), "x");
    EXPECT_EQ(files->getStringFromFile("../neighbour/y.txt"), "y");  // leaving the root is allowed
    EXPECT_EQ(files->fullPathForFilename(""), "");
    // The explicit length of 10 keeps the zero byte and the ".png" in the name. Cut at the zero it
    // would be "x.txt", which exists, so an empty result shows that the whole name was refused.
    EXPECT_EQ(files->fullPathForFilename(std::string_view("x.txt\0.png", 10)), "");
    EXPECT_FALSE(files->isFileExist(std::string_view("x.txt\0", 6)));
    // Absolute names are taken as they are, present or not.
    EXPECT_EQ(files->fullPathForFilename("/no/such/file"), "/no/such/file");
    // A full path for an absolute name is therefore no proof that the file exists; this call is.
    EXPECT_FALSE(files->isFileExist("/no/such/file"));
}

TEST_F(FileUtilsTest, EmptyMissingAndFolderNamesAreToldApart) {
    temp.write("res/empty.txt", "");
    std::filesystem::create_directories(root + "folder");

    // The old text makes it visible that a read clears its output, both for an empty file and for
    // a failed read.
    std::string text = "stale";
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_EQ(files->getFileSize("empty.txt"), 0);
    EXPECT_TRUE(files->getContents("empty.txt", &text));  // read, and empty
    EXPECT_EQ(text, "");
    EXPECT_TRUE(files->getDataFromFile("empty.txt").empty());

    text = "stale";
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    // A size of -1 marks a missing file or a folder, which keeps 0 free for a file that is there
    // and empty.
    EXPECT_EQ(files->getFileSize("missing.txt"), -1);
    EXPECT_FALSE(files->getContents("missing.txt", &text));
    EXPECT_EQ(text, "");

    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(files->isFileExist("folder"));
    EXPECT_TRUE(files->isDirectoryExist("folder"));
    EXPECT_FALSE(files->isDirectoryExist("empty.txt"));
    EXPECT_EQ(files->getFileSize("folder"), -1);
    // The byte vector overload follows the same rule: on failure the two old bytes are gone.
    EXPECT_FALSE(files->getContents("folder", &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileUtilsTest, BoundedReadsRefuseLargerFilesAndWhatIsNotAFile) {
    temp.write("res/ten.txt", "0123456789");
    std::string text = "stale";
    // The limit is inclusive: ten bytes are refused at 9 and read at 10. A refusal gives no
    // partial text.
    EXPECT_FALSE(files->getContents("ten.txt", &text, 9));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(files->getContents("ten.txt", &text, 10));
    EXPECT_EQ(text, "0123456789");
    // A device would be read without end; it is no regular file, whatever its reader's limit.
    EXPECT_FALSE(files->getContents("/dev/zero", &text, 1u << 20));
    EXPECT_FALSE(files->getContents("/dev/zero", &text));

    // A property list larger than the limit is refused unread (a sparse file: no disk used).
    const std::string large = temp.write("res/large.plist", "");
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(large, eng::kMaxPlistFileBytes + 1);
    EXPECT_TRUE(eng::readPlistFile("large.plist").empty());
}

TEST_F(FileUtilsTest, WritesAreWholeAndReplaceOnlyOnSuccess) {
    std::string path = temp.path() + "data.bin";
    // Zero bytes and line-end bytes would be lost or changed by code that treats the data as text.
    // All 6 must come back.
    const std::vector<uint8_t> bytes{0, 255, 10, 13, 0, 'x'};
    ASSERT_TRUE(files->writeDataToFile(bytes, path));
    EXPECT_EQ(files->getDataFromFile(path), bytes);
    EXPECT_EQ(files->getFileSize(path), 6);

    ASSERT_TRUE(files->writeStringToFile("shorter", path));
    EXPECT_EQ(files->getStringFromFile(path), "shorter");
    // Writing nothing is a valid write: the file stays and its size goes from 7 to 0.
    ASSERT_TRUE(files->writeStringToFile("", path));
    EXPECT_EQ(files->getFileSize(path), 0);

    // A missing parent folder makes the write fail, and it is not created on the way.
    EXPECT_FALSE(files->writeStringToFile("x", temp.path() + "no/such/folder/file.txt"));
    EXPECT_FALSE(files->isDirectoryExist(temp.path() + "no"));
    std::filesystem::create_directories(temp.path() + "folder");
    EXPECT_FALSE(files->writeStringToFile("x", temp.path() + "folder"));  // a folder is not replaced
    EXPECT_TRUE(files->isDirectoryExist(temp.path() + "folder"));
    EXPECT_FALSE(files->writeStringToFile("x", ""));

    // No temporary file is left beside the written one.
    EXPECT_EQ(files->listFiles(temp.path()),
              (std::vector<std::string>{temp.path() + "data.bin", temp.path() + "folder/"}));
}

TEST_F(FileUtilsTest, FolderAndFileHousekeeping) {
    std::string deep = temp.path() + "a/b/c";
    // The whole chain a, a/b, a/b/c is made in one call.
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->createDirectory(deep));  // already there
    EXPECT_TRUE(files->isDirectoryExist(deep));
    temp.write("a/file.txt", "f");
    // A file already holds this name, so success here would wrongly promise a folder.
    EXPECT_FALSE(files->createDirectory(temp.path() + "a/file.txt"));

    EXPECT_EQ(files->listFiles(temp.path() + "a"),
              (std::vector<std::string>{temp.path() + "a/b/", temp.path() + "a/file.txt"}));
    EXPECT_TRUE(files->listFiles(temp.path() + "missing").empty());

    EXPECT_TRUE(files->renameFile(temp.path() + "a/file.txt", temp.path() + "a/b/moved.txt"));
    EXPECT_FALSE(files->isFileExist(temp.path() + "a/file.txt"));
    EXPECT_EQ(files->getStringFromFile(temp.path() + "a/b/moved.txt"), "f");
    // The source was moved away above, so the second rename has nothing to work on.
    EXPECT_FALSE(files->renameFile(temp.path() + "a/file.txt", temp.path() + "a/other.txt"));

    EXPECT_FALSE(files->removeFile(deep));  // a folder is not a file
    EXPECT_TRUE(files->removeFile(temp.path() + "a/b/moved.txt"));
    EXPECT_FALSE(files->removeFile(temp.path() + "a/b/moved.txt"));
    // The folder still holds b/c at this point, so the removal has to take the contents along.
    EXPECT_TRUE(files->removeDirectory(temp.path() + "a"));
    EXPECT_FALSE(files->isDirectoryExist(temp.path() + "a"));
    EXPECT_FALSE(files->removeDirectory(temp.path() + "a"));
}

TEST_F(FileUtilsTest, WritableFolderFollowsTheDataHomeAndCanBeOverridden) {
    {
        // The variable is set before the first question for the writable path, since the default
        // is worked out from it.
        ScopedEnv data("XDG_DATA_HOME", (temp.path() + "xdg").c_str());
        EXPECT_EQ(files->getWritablePath(), temp.path() + "xdg/maho/");
        EXPECT_TRUE(files->isDirectoryExist(temp.path() + "xdg/maho"));  // made on first use
    }
    // Unset, empty and relative values are all passed over in favour of HOME. The cast gives the
    // list one element type, as nullptr alone has a type of its own.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(ignored ? ignored : "(unset)");
        ScopedEnv data("XDG_DATA_HOME", ignored);
        // HOME points into the temporary folder too, so the fallback does not touch the real home
        // folder.
        ScopedEnv home("HOME", (temp.path() + "home").c_str());
        EXPECT_EQ(files->getWritablePath(), temp.path() + "home/.local/share/maho/");
    }
    files->setWritablePath(temp.path() + "override");
    // The override is used as given, without the "maho" folder that the default adds, and gets its
    // closing "/".
    EXPECT_EQ(files->getWritablePath(), temp.path() + "override/");
    EXPECT_TRUE(files->isDirectoryExist(temp.path() + "override"));
    {
        ScopedEnv data("XDG_DATA_HOME", (temp.path() + "xdg2").c_str());
        files->setWritablePath("");  // back to the default
        EXPECT_EQ(files->getWritablePath(), temp.path() + "xdg2/maho/");
        // The rule can be asked for without making anything.
        ScopedEnv later("XDG_DATA_HOME", (temp.path() + "xdg3").c_str());
        EXPECT_EQ(FileUtils::getDefaultWritablePath(), temp.path() + "xdg3/maho/");
        EXPECT_FALSE(files->isDirectoryExist(temp.path() + "xdg3"));
    }
}

TEST_F(FileUtilsTest, ResourcesAreLookedForBesideTheProgramThenInAnInstalledTree) {
    const std::vector<std::string> candidates = FileUtils::getResourceRootCandidates();
    // On Linux this link names the running program, so the expected paths do not depend on the
    // working directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_EQ(candidates.size(), 3u);
    // The order matters: beside the program, then one folder up, then share/maho of an installed
    // tree. For /opt/x/bin/test these are /opt/x/bin/resources/, /opt/x/resources/ and
    // /opt/x/share/maho/.
    EXPECT_EQ(candidates[0], (program / "resources").string() + "/");
    EXPECT_EQ(candidates[1], (program.parent_path() / "resources").string() + "/");
    EXPECT_EQ(candidates[2], (program.parent_path() / "share" / "maho").string() + "/");
}

TEST_F(FileUtilsTest, ResourceRootComesFromTheEnvironment) {
    ScopedEnv resources("MAHO_RESOURCES", (temp.path() + "from_env").c_str());
    // SetUp made its instance before the variable was set and gave it a root, so a new one is
    // needed to see the environment. From here on the `files` pointer must not be used.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), temp.path() + "from_env/");
}

// The extension starts at the last dot of the last path part and comes back in lower case. A dot
// in a folder name does not count, and a name ending in a dot gives just the dot.
TEST(FileUtilsNameTest, Extensions) {
    const std::pair<const char*, const char*> cases[] = {
        {"img/A.PNG", ".png"}, {"a.tar.gz", ".gz"}, {"dir.d/name", ""},
        {"name", ""},          {"name.", "."},      {"", ""},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(FileUtils::getFileExtension(path), extension) << path;
}

}  // namespace
