// Whole-line appends to a record file.
#include "game/record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace CxRecordFile {
namespace {

std::string systemError(const std::string& what, int cause) {
    return what + ": " + std::strerror(cause);
}

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// True when the file's last byte is a line break (or the file is empty).
bool endsWithLineBreak(int fd, off_t size) {
    if (size == 0) return true;
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

}  // namespace

bool appendLine(const std::string& path, std::string_view line, std::string& error) {
    const std::string named = "the record file '" + path + "'";
    // Not blocking on a pipe's missing reader: what is opened is checked before anything is written.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = systemError("cannot open " + named, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = named + " is not a regular file";
        ::close(fd);
        return false;
    }
    std::string text;
    if (!endsWithLineBreak(fd, info.st_size)) text.push_back('\n');
    text.append(line);
    text.push_back('\n');
    if (!writeAll(fd, text.data(), text.size())) {
        const int cause = errno;
        // A part of a line would join the next one: the file goes back to what it was.
        if (::ftruncate(fd, info.st_size) != 0) {
            error = systemError("cannot write " + named + " (and a part of the line stays in it)", cause);
        } else {
            error = systemError("cannot write " + named, cause);
        }
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = systemError("cannot write " + named, errno);
        return false;
    }
    return true;
}

}  // namespace CxRecordFile
