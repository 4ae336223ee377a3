// The game with its data folder on a small file system of its own that fills up or turns
// read-only: the last save stays whole and loads, the player is told once, and no answer claims
// a save that did not happen. The file system is a tmpfs in a mount namespace of this test
// process (which its game processes share); where the system allows none the test is skipped.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/app/faults/fault_fixture.h"

namespace {

using nlohmann::json;
using program_test::Outcome;

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Moves this process into a mount namespace of its own (as root directly, otherwise inside a user
// namespace that maps the caller to root), so that it may mount file systems nobody else sees.
bool enterOwnMounts(std::string* why) {
    static int entered = -1;
    if (entered >= 0) return entered == 1;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    bool ok = ::unshare(CLONE_NEWNS) == 0;
    if (!ok && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        ok = writeProcFile("/proc/self/setgroups", "deny") &&
             writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
             writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Nothing mounted here reaches the rest of the system.
    ok = ok && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ok) *why = std::string("no mount namespace: ") + std::strerror(errno);
    entered = ok ? 1 : 0;
    return ok;
}

uint64_t freeBytes(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

class DiskTest : public fault_test::FaultProgram {
  protected:
    void SetUp() override {
        FaultProgram::SetUp();
        if (IsSkipped()) return;
        std::string why;
        if (!enterOwnMounts(&why)) GTEST_SKIP() << why;
        folder = disk.file("data");
        std::filesystem::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") != 0)
            GTEST_SKIP() << "no tmpfs: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        FaultProgram::TearDown();
    }

    // Leaves `left` bytes free on the small disk (a whole number of pages) with a filler file.
    void fillLeaving(uint64_t left) {
        const uint64_t free = freeBytes(folder);
        ASSERT_GT(free, left);
        std::ofstream filler(folder + "/filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        for (uint64_t written = 0; written + left < free; written += block.size()) filler << block;
        filler.close();
        ASSERT_LE(freeBytes(folder), left);
    }
    // The game run on the small disk with these commands, every line of standard error kept.
    Outcome play(const std::vector<std::string>& commands) const {
        std::string input;
        for (const std::string& line : commands) input += line + "\n";
        program_test::Invocation what =
            game({"--headless", "--seed", "3", "--control", "-", "--data-dir", folder}, input);
        what.env["MAHO_QUIET"] = std::nullopt;  // once means once, diagnostics included
        return program_test::runProgram(what);
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp.") != std::string::npos || name.find("write-check") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }
    std::string saveFile() const { return folder + "/basestore.xml"; }

    platform_test::TempFolder disk;
    std::string folder;
    bool mounted = false;
};

const char* const kProgress = R"({"cmd":"progress"})";
const char* const kBackground = R"({"cmd":"background"})";
const char* const kForeground = R"({"cmd":"foreground"})";
const char* const kQuit = R"({"cmd":"quit"})";

TEST_F(DiskTest, ADiskThatFillsUpKeepsTheLastSaveAndSaysSoOnce) {
    Outcome first = play({kQuit});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(answers(first).at(0)["saved"], true);
    const std::string saved = platform_test::readFile(saveFile());
    ASSERT_GT(saved.size(), 16384u);

    // Room for the start's write check, not for a save file.
    fillLeaving(16384);
    Outcome full = play({kProgress, kBackground, kForeground, kQuit});
    EXPECT_EQ(full.status, 0) << full.err;
    const auto lines = answers(full);
    ASSERT_EQ(lines.size(), 4u) << full.out;
    EXPECT_EQ(lines[0]["progress"]["hdr_boot_count"], 2);
    EXPECT_EQ(lines[1]["saved"], false);
    EXPECT_EQ(lines[3]["saved"], false) << "nothing claims a save";
    ASSERT_EQ(full.errLines().size(), 1u) << full.err;
    EXPECT_NE(full.err.find("cannot be saved"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    EXPECT_EQ(platform_test::readFile(saveFile()), saved) << "the last save, byte for byte";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(verify(saveFile()), 0);
    CxGameEntity kept;
    ASSERT_TRUE(readSave(folder, kept));
    EXPECT_EQ(kept.boot_count, 1u);

    // A disk with no room at all: the start says so once, and the game still runs.
    std::filesystem::remove(folder + "/filler");
    fillLeaving(0);
    Outcome none = play({kBackground, kQuit});
    EXPECT_EQ(none.status, 0) << none.err;
    ASSERT_EQ(none.errLines().size(), 1u) << none.err;
    EXPECT_NE(none.err.find("nothing will be saved"), std::string::npos) << none.err;
    EXPECT_EQ(answers(none).at(1)["saved"], false);
    EXPECT_EQ(platform_test::readFile(saveFile()), saved);

    // Room again: the next run counts on from the last save.
    std::filesystem::remove(folder + "/filler");
    Outcome again = play({kProgress, kQuit});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(answers(again).at(0)["progress"]["hdr_boot_count"], 2);
    EXPECT_EQ(answers(again).at(1)["saved"], true);
    EXPECT_EQ(verify(saveFile()), 0);
}

TEST_F(DiskTest, AFolderTurnedReadOnlyKeepsTheLastSaveAndSaysSoOnce) {
    ASSERT_EQ(answers(play({kQuit})).at(0)["saved"], true);
    const std::string saved = platform_test::readFile(saveFile());
    ASSERT_EQ(
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr), 0)
        << std::strerror(errno);
    Outcome readOnly = play({kProgress, kBackground, kQuit});
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr), 0);
    EXPECT_EQ(readOnly.status, 0) << readOnly.err;
    ASSERT_EQ(readOnly.errLines().size(), 1u) << readOnly.err;
    EXPECT_NE(readOnly.err.find("nothing will be saved"), std::string::npos) << readOnly.err;
    const auto lines = answers(readOnly);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["progress"]["hdr_boot_count"], 2) << "the last save was read";
    EXPECT_EQ(lines[1]["saved"], false);
    EXPECT_EQ(lines[2]["saved"], false);
    EXPECT_EQ(platform_test::readFile(saveFile()), saved);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
