// New files that appear whole under a free name.
#include "platform/desktop/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace ccx {
namespace {

// Writes the bytes under a random hidden name, flushes and closes that file, and only then moves
// it to the first free final name. The helpers report through errno values, and EEXIST from the
// move is the one that makes `writeNewFile` try the next number. This constant is the last number
// tried: after "-1000" the call gives up with the EEXIST text.
constexpr int kMaxNumbers = 1000;

bool writeAll(int fd, const std::vector<uint8_t>& data) {
    // `write` may take fewer bytes than asked, so the loop continues from `done`; a signal (EINTR)
    // only repeats the call. Empty data succeeds without any write.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Moves `from` to `to` unless `to` exists. 0, or the errno.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the no-replace flag is not supported here; other errors, EEXIST among
    // them, are final answers.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link fails just the same on a taken name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // Nor hard links (FAT): look first. Only another writer of the same name in the same instant
    // could slip in between.
    if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Flushes the folder's new entry, as syncing the file alone does not cover its name. Errors are
// ignored because the file is already in place.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const std::vector<uint8_t>& data, std::string* error) {
    auto fail = [error](int code) {
        if (error) *error = std::strerror(code);
        return std::string();
    };
    if (folder.empty() || stem.empty() || stem.find('/') != std::string::npos ||
        extension.find('/') != std::string::npos) {
        return fail(EINVAL);
    }
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = base + "." + stem + "." + std::to_string(random() % 1'000'000'000) + ".part";
        // O_EXCL makes the open fail on a name that exists, so a stranger's file is never written
        // into; only that failure draws another random number.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);
    bool ok = writeAll(fd, data);
    int code = ok ? 0 : errno;
    // Must come before the move, or a crash could leave the final name on incomplete data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    // The file is closed even after a failure, but its error counts only when nothing failed
    // earlier, which keeps the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(code ? code : EIO);
    }
    for (int number = 1; number <= kMaxNumbers; ++number) {
        std::string path = base + stem;
        // Number 1 is the plain name: "a.png", then "a-2.png", "a-3.png".
        if (number > 1) path.append("-").append(std::to_string(number));
        path.append(extension);
        code = moveWithoutReplacing(temporary, path);
        if (code == 0) {
            syncFolder(base);
            return path;
        }
        if (code != EEXIST) break;
    }
    ::unlink(temporary.c_str());
    return fail(code);
}

}  // namespace ccx
