// Replacing a file through a temporary file, a flush and a rename.
#include "framework/app/share/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/core/log.h"

namespace ccx {
namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename durable; a file system that refuses to flush a folder only loses that.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a new, empty temporary file beside `path`; its name, or "" when none could be made.
std::string createTemporary(const std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string prefix = CCxAtomicFile::getTemporaryPrefix(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        std::string temporary = prefix + suffix;
        // O_EXCL with O_NOFOLLOW: never an existing file, never through a planted link.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return temporary;
        }
        if (errno != EEXIST) break;
    }
    return std::string();
}

// The writer closed its file; flush what it wrote to disk before the rename makes it the file,
// so that a crash never leaves an empty file where the old one was.
bool flushFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

}  // namespace

std::string CCxAtomicFile::getTemporaryPrefix(const std::string& path) {
    const std::string folder = folderOf(path);
    // Hidden, so that nothing listing the folder takes a half-written file for the real one.
    return (folder == "/" ? std::string() : folder) + "/." + nameOf(path) + ".";
}

bool CCxAtomicFile::replace(const std::string& path, const Writer& write) {
    if (path.empty() || path.back() == '/' || !write) return false;
    const std::string temporary = createTemporary(path);
    if (temporary.empty()) {
        eng::log(eng::LogLevel::kWarning, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = write(temporary) && flushFile(temporary);
    // rename replaces a link at `path` itself and fails on a folder: the old entry stays.
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        eng::log(eng::LogLevel::kWarning, "cannot write %s; the old file is kept", path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

}  // namespace ccx
