// The writable folder.
#include "game/app/launch/game_data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/file_utils.h"

namespace CxGameDataFolder {
namespace {

namespace fs = std::filesystem;

// Chooses, checks, creates and deletes the folders the game writes in. Paths from choose and
// makeTemporary end with a slash, which prepare relies on when it appends its probe file's name
// directly. Failures come back as a false, a reason or an empty string.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

std::string defaultFolder() {
    return eng::FileUtils::getDefaultWritablePath();
}

std::string choose(const std::string& given) {
    if (given.empty()) return defaultFolder();
    std::error_code failed;
    // A relative path is fixed against the current directory now, so a later change of directory
    // does not move it.
    const fs::path full = fs::absolute(given, failed);
    return withSlash(failed ? given : full.lexically_normal().string());
}

bool prepare(const std::string& folder, std::string& reason) {
    std::error_code failed;
    fs::create_directories(folder, failed);
    // What counts is that a folder is there afterwards, whether new or already present.
    if (!fs::is_directory(folder, failed)) {
        reason = "cannot create " + folder + (failed ? ": " + failed.message() : std::string());
        return false;
    }
    // A real write, since permissions alone do not tell (a read-only mount, a full disk).
    const std::string probe = folder + ".maho-write-check-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    const bool written = ::write(fd, "ok\n", 3) == 3;
    // Saved at once, since close and unlink may overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) {
        reason = "cannot write in " + folder + ": " + std::strerror(error);
        return false;
    }
    return true;
}

std::string makeTemporary(const std::string& purpose) {
    std::error_code failed;
    fs::path base = fs::temp_directory_path(failed);
    if (failed) base = "/tmp";
    std::string pattern = (base / ("maho-" + purpose + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name.
    if (!::mkdtemp(pattern.data())) return std::string();
    return withSlash(pattern);
}

void remove(const std::string& folder) {
    // Also covers the empty result of a failed makeTemporary.
    if (folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

bool isSameFolder(const std::string& a, const std::string& b) {
    std::error_code failed;
    // Existing folders are compared by identity on disk, so a symbolic link equals its target.
    if (fs::exists(a, failed) && fs::exists(b, failed)) return fs::equivalent(a, b, failed) && !failed;
    // With one missing, the paths are compared after resolving the parts that exist.
    return fs::weakly_canonical(a, failed) == fs::weakly_canonical(b, failed);
}

}  // namespace CxGameDataFolder
