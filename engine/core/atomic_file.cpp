// The one whole-file replace of the program: temporary file beside the target, fsync, rename.
#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"

namespace eng {
namespace {

// As the system's own limit on the links of one path.
constexpr int kMaxLinkHops = 40;

// The test seam's fault; none in the program.
WriteFault gFault;

// write(2), or as much of it as a full disk of the test seam takes before it fails.
ssize_t writeSome(int fd, const uint8_t* data, size_t length) {
    if (gFault.kind == WriteFault::Kind::kDiskFull) {
        if (gFault.bytesLeft == 0) {
            errno = ENOSPC;
            return -1;
        }
        length = std::min(length, gFault.bytesLeft);
    }
    const ssize_t written = ::write(fd, data, length);
    if (written > 0 && gFault.kind == WriteFault::Kind::kDiskFull)
        gFault.bytesLeft -= static_cast<size_t>(written);
    return written;
}

int syncFile(int fd) {
    if (gFault.kind == WriteFault::Kind::kSyncFails) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// The size of the file at fd, charged to a full disk of the test seam (for files that a writer
// filled by their path): false with ENOSPC when it did not fit.
bool chargeFileSize(int fd) {
    if (gFault.kind != WriteFault::Kind::kDiskFull) return true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    const size_t size = static_cast<size_t>(info.st_size);
    if (size > gFault.bytesLeft) {
        gFault.bytesLeft = 0;
        errno = ENOSPC;
        return false;
    }
    gFault.bytesLeft -= size;
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool readLink(const std::string& path, std::string* target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            *target = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool writeAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t written = writeSome(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the data is
// already in place by then, so that is not a failure of the write.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) log(LogLevel::kDebug, "fsync of %s failed", directory.c_str());
    ::close(fd);
}

// A new file beside target under a name no one else uses (the same folder, so the final rename
// stays within one file system). Its descriptor, or -1.
int createTemporaryBeside(const std::string& target, std::string* temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        if (gFault.kind == WriteFault::Kind::kReadOnly) {
            errno = EROFS;
            return -1;
        }
        const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool fail(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return false;
}

const char* kindOf(mode_t mode) {
    return S_ISDIR(mode)    ? "a folder"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISFIFO(mode) ? "a pipe"
           : S_ISSOCK(mode) ? "a socket"
                            : "not a regular file";
}

// The file a replace of path renames over under the rule, once what is there may be replaced.
bool chooseTarget(const std::string& path, LinkRule links, std::string* target, std::string* reason) {
    if (links == LinkRule::kFollow) {
        if (!isReplaceableTarget(path, reason)) return false;
        *target = resolveWriteTarget(path);
        return true;
    }
    if (path.empty() || path.find('\0') != std::string::npos) return fail(reason, "no file name");
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return fail(reason, "'" + path + "': " + std::strerror(errno));
    } else if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return fail(reason,
                    "'" + path + "' is " + kindOf(info.st_mode) + ", not a regular file; it is left alone");
    }
    *target = path;
    return true;
}

// The permissions of the regular file at target, which the new file keeps; none for a new file
// or for a link that is replaced itself (what it points at lends nothing).
bool keptMode(const std::string& target, mode_t* mode) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    *mode = info.st_mode & 07777;
    return true;
}

// Renames the filled temporary file over target when everything before went well; otherwise (or
// when the rename fails) removes it and leaves target alone.
bool commit(bool ok, int savedErrno, const std::string& temporary, const std::string& target,
            const std::string& path, std::string* reason) {
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false, savedErrno = errno;
    if (!ok) {
        const std::string why = savedErrno ? std::strerror(savedErrno) : "the writer failed";
        log(reason ? LogLevel::kDebug : LogLevel::kWarning, "writing %s failed (%s); the old file is kept",
            target.c_str(), why.c_str());
        ::unlink(temporary.c_str());
        return fail(reason, "cannot write '" + path + "': " + why);
    }
    syncDirectory(directoryOf(target));
    return true;
}

// A temporary file beside target, or -1 with the reason given and logged.
int openTemporary(const std::string& target, std::string* temporary, std::string* reason) {
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        log(reason ? LogLevel::kDebug : LogLevel::kWarning, "cannot create a temporary file beside %s: %s",
            target.c_str(), why.c_str());
        fail(reason, "cannot create a temporary file beside '" + target + "': " + why);
    }
    return fd;
}

}  // namespace

void setWriteFaultForTesting(const WriteFault& fault) {
    gFault = fault;
}

WriteFault getWriteFaultForTesting() {
    return gFault;
}

std::string resolveWriteTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string next;
        if (!readLink(current, &next)) return std::string();
        // A relative link is relative to the folder holding the link.
        current = (!next.empty() && next[0] == '/') ? next : directoryOf(current) + "/" + next;
    }
    return std::string();
}

bool isReplaceableTarget(const std::string& path, std::string* reason) {
    if (path.empty() || path.find('\0') != std::string::npos) return fail(reason, "no file name");
    const std::string target = resolveWriteTarget(path);
    if (target.empty()) return fail(reason, "'" + path + "' is a loop of symbolic links");
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        return fail(reason, "'" + path + "': " + std::strerror(errno));
    }
    if (S_ISREG(info.st_mode)) return true;
    return fail(reason,
                "'" + path + "' is " + kindOf(info.st_mode) + ", not a regular file; it is left alone");
}

bool writeFileAtomically(const std::string& path, const void* data, size_t length, std::string* reason) {
    if (!data && length > 0) return fail(reason, "no data");
    std::string target;
    if (!chooseTarget(path, LinkRule::kFollow, &target, reason)) {
        log(reason ? LogLevel::kDebug : LogLevel::kWarning, "not writing %s: %s", path.c_str(),
            reason ? reason->c_str() : "refused");
        return false;
    }
    std::string temporary;
    const int fd = openTemporary(target, &temporary, reason);
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced; a new file has the usual 0666 less umask.
    mode_t mode = 0;
    bool ok = !keptMode(target, &mode) || ::fchmod(fd, mode) == 0;
    // The data must be on disk before the rename makes it the file; otherwise a crash could
    // leave an empty file where the old one was.
    ok = ok && writeAll(fd, static_cast<const uint8_t*>(data), length) && syncFile(fd) == 0;
    int savedErrno = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, savedErrno = errno;
    return commit(ok, savedErrno, temporary, target, path, reason);
}

bool writeFileAtomically(const std::string& path, const AtomicFileWriter& write, LinkRule links,
                         std::string* reason) {
    if (!write) return fail(reason, "no writer");
    std::string target;
    if (!chooseTarget(path, links, &target, reason)) {
        log(reason ? LogLevel::kDebug : LogLevel::kWarning, "not writing %s: %s", path.c_str(),
            reason ? reason->c_str() : "refused");
        return false;
    }
    std::string temporary;
    const int made = openTemporary(target, &temporary, reason);
    if (made < 0) return false;
    ::close(made);
    bool ok = write(temporary);
    int savedErrno = 0;
    if (ok) {
        // The writer has closed its file. What it wrote goes to disk before the rename makes it
        // the file; O_NOFOLLOW and the check keep anything but a regular file out of the place.
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        mode_t mode = 0;
        ok = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
             (!keptMode(target, &mode) || ::fchmod(fd, mode) == 0) && chargeFileSize(fd) && syncFile(fd) == 0;
        savedErrno = ok ? 0 : (errno ? errno : EINVAL);
        if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, savedErrno = errno;
    }
    return commit(ok, savedErrno, temporary, target, path, reason);
}

}  // namespace eng
