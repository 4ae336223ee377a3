// File helpers: whole-file reads and writes, the atomic replace, copies, times and path edits.
#include "framework/storage/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace ccx {
namespace {

bool writeAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems refuse fsync on a directory; the data is
// already in place by then, so that is not a failure of the write.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) eng::log(eng::LogLevel::kDebug, "fsync of %s failed", directory.c_str());
    ::close(fd);
}

// Creates a new file next to path under a name no one else uses (the same directory, so the
// final rename stays within one file system). Returns its descriptor, or -1.
int createTemporaryBeside(const std::string& path, std::string* temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string CCxFileUtils::getWritablePath() {
    return eng::FileUtils::getInstance()->getWritablePath();
}

bool CCxFileUtils::isFileExist(const std::string& path) {
    return !path.empty() && eng::FileUtils::getInstance()->isFileExist(path);
}

int64_t CCxFileUtils::getFileSize(const std::string& path) {
    return path.empty() ? -1 : eng::FileUtils::getInstance()->getFileSize(path);
}

bool CCxFileUtils::readData(const std::string& path, std::vector<uint8_t>* out, uint64_t maxLength) {
    if (!out) return false;
    out->clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The size comes from the open handle; anything but a regular file (a directory reports a
    // meaningless size) is refused.
    struct stat info {};
    bool ok = ::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<uint64_t>(info.st_size) <= maxLength;
    if (ok) {
        const auto size = static_cast<size_t>(info.st_size);
        try {
            out->resize(size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (ok && std::fread(out->data(), 1, size, file) != size) ok = false;
    }
    std::fclose(file);
    if (!ok) out->clear();
    return !out->empty();
}

bool CCxFileUtils::writeData(const std::string& path, const void* data, unsigned length) {
    if (!data && length > 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = length == 0 || std::fwrite(data, 1, length, file) == length;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool CCxFileUtils::writeFileAtomically(const std::string& path, const void* data, size_t length) {
    if (path.empty() || (!data && length > 0)) return false;
    std::string temporary;
    int fd = createTemporaryBeside(path, &temporary);
    if (fd < 0) {
        eng::log(eng::LogLevel::kWarning, "cannot create a temporary file beside %s", path.c_str());
        return false;
    }
    // Keep the permissions of the file being replaced; a new file has the usual 0666 less umask.
    struct stat old {};
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, static_cast<const uint8_t*>(data), length) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        eng::log(eng::LogLevel::kWarning, "writing %s failed; the old file is kept", path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}

bool CCxFileUtils::copy(const std::string& destination, const std::string& source, bool overwrite) {
    if (!isFileExist(source)) return false;
    if (!overwrite && isFileExist(destination)) return false;
    std::vector<uint8_t> bytes;
    if (!readData(source, &bytes)) return false;
    return writeFileAtomically(destination, bytes.data(), bytes.size());
}

bool CCxFileUtils::getModifiedTimeStamp(const std::string& path, std::tm& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    std::tm local{};
    if (!::localtime_r(&info.st_mtime, &local)) return false;
    out = local;
    return true;
}

std::string CCxFileUtils::appendSuffixToFileName(const std::string& name, const std::string& suffix) {
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot)) {
        return name + suffix;
    }
    std::string result = name;
    result.insert(dot, suffix);
    return result;
}

std::string CCxFileUtils::appendPath(const std::string& first, const std::string& second,
                                     bool trailingSeparator) {
    std::string result = first;
    if (!first.empty() && !second.empty()) {
        const bool firstEnds = first.back() == '/';
        const bool secondStarts = second.front() == '/';
        if (firstEnds && secondStarts) {
            result.pop_back();
        } else if (!firstEnds && !secondStarts) {
            result += '/';
        }
        result += second;
    }
    if (trailingSeparator && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

std::string CCxFileUtils::removeFileExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CCxFileUtils::appendFolderToFileName(const std::string& name, const std::string& folder) {
    if (folder.empty()) return name;
    const size_t separator = name.find_last_of("/\\");
    if (separator == std::string::npos) return appendPath(folder, name, false);
    const std::string directory = name.substr(0, separator + 1);
    return appendPath(appendPath(directory, folder, false), name.substr(separator + 1), false);
}

}  // namespace ccx
