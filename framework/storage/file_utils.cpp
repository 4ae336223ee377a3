// File helpers: whole-file reads and writes, the atomic replace, copies, times and path edits.
#include "framework/storage/file_utils.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "engine/core/atomic_file.h"
#include "engine/core/file_utils.h"

namespace ccx {

// Groups stateless file operations over three layers: the engine's file utilities answer existence
// and size questions, C stdio does the plain whole-file reads and writes, and
// `eng::writeFileAtomically` does the replacing. `copy` ties them together: it tests both paths,
// loads the source through `readData` and hands the bytes to the atomic write. The path helpers
// below it work on strings alone and never touch the disk. No state is kept between calls, and
// failures come back as return values.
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
    // Cleared before the file is opened, so a failed read cannot leave a caller's earlier bytes in
    // out.
    out->clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The size comes from the open handle; anything but a regular file (a directory reports a
    // meaningless size) is refused.
    struct stat info {};
    // The type and size are checked before any memory is reserved, so a file over maxLength costs
    // no allocation. An empty file fails here as well.
    bool ok = ::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<uint64_t>(info.st_size) <= maxLength;
    if (ok) {
        const auto size = static_cast<size_t>(info.st_size);
        try {
            out->resize(size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        // A short read, for example when the file shrank after fstat, counts as a failure; line-up
        // of size and content is all or nothing.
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
    // A zero length skips fwrite, so null data is fine there and the result is an empty file.
    bool ok = length == 0 || std::fwrite(data, 1, length, file) == length;
    // stdio may hold the last bytes back until fclose, so a full disk can show up only here; its
    // result has to count.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool CCxFileUtils::writeFileAtomically(const std::string& path, const void* data, size_t length,
                                       std::string* reason) {
    return eng::writeFileAtomically(path, data, length, reason);
}

bool CCxFileUtils::copy(const std::string& destination, const std::string& source, bool overwrite) {
    if (!isFileExist(source)) return false;
    if (!overwrite && isFileExist(destination)) return false;
    std::vector<uint8_t> bytes;
    if (!readData(source, &bytes)) return false;
    // A copy fails quietly: its callers (the backups) go on without it.
    std::string reason;
    return writeFileAtomically(destination, bytes.data(), bytes.size(), &reason);
}

bool CCxFileUtils::getModifiedTimeStamp(const std::string& path, std::tm& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    std::tm local{};
    if (!::localtime_r(&info.st_mtime, &local)) return false;
    // Assigned only after both calls succeed, so out keeps its old value on failure.
    out = local;
    return true;
}

std::string CCxFileUtils::appendSuffixToFileName(const std::string& name, const std::string& suffix) {
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot counts as an extension only after the last separator. In "a.d/b" the dot is at 1 and
    // the separator at 3, so the suffix goes at the end.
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
    // An empty part adds neither a separator nor text, so joining "a" with "" stays "a".
    if (!first.empty() && !second.empty()) {
        const bool firstEnds = first.back() == '/';
        const bool secondStarts = second.front() == '/';
        if (firstEnds && secondStarts) {
            // Both sides bring a slash, so one is dropped: "a/" and "/b" become "a" plus "/b".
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
    // The directory part keeps its slash: "a/b.png" with "ja" splits into "a/" and "b.png", then
    // grows to "a/ja" and "a/ja/b.png".
    const std::string directory = name.substr(0, separator + 1);
    return appendPath(appendPath(directory, folder, false), name.substr(separator + 1), false);
}

}  // namespace ccx
