// The engine's file access over the C library and std::filesystem (always the error_code forms:
// nothing here throws).
#include "engine/core/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Finds, reads, writes, lists and removes files through one shared object. Reads, queries and
// listings first go through resolve, which tries a relative name in the search folders; writes,
// removals and renames take the path as given. The object's mutex guards the folder settings, and
// resolve copies the search list under it, then releases it before touching the disk. Failures
// come back as false, -1 or an empty result.
constexpr const char* kGameFolder = "maho";

// A function-local static is built on first call, so the slot is ready even for code that runs
// during static initialisation. Access it only while holding instanceMutex().
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// An empty path stays empty: it stands for the working directory, and adding a slash would turn it
// into the file system's root.
std::string withTrailingSlash(std::string_view path) {
    std::string result(path);
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
}

// A name holding a NUL byte would be cut short by the system calls and name another file.
bool usableName(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos;
}

// A failed lookup counts as "not a regular file". Symbolic links are followed, so a link to a
// regular file passes.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path executableFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

// The environment value is taken without checking that the folder exists, whereas the candidates
// must exist to be chosen.
std::string defaultResourceRoot() {
    std::string fromEnvironment = environment("MAHO_RESOURCES");
    if (!fromEnvironment.empty()) return withTrailingSlash(fromEnvironment);
    for (const std::string& candidate : FileUtils::getResourceRootCandidates()) {
        if (isDirectory(candidate)) return candidate;
    }
    return std::string();  // the working directory
}

// Computes the path only and creates nothing. With XDG_DATA_HOME=/data the result is
// "/data/maho/"; with HOME=/home/u and no XDG value it is "/home/u/.local/share/maho/". Without
// HOME the path starts at "./".
std::string defaultWritablePath() {
    std::string folder = environment("XDG_DATA_HOME");
    if (folder.empty() || folder[0] != '/') {  // a relative value is to be ignored
        folder = environment("HOME");
        if (folder.empty()) folder.push_back('.');
        if (folder.back() != '/') folder.push_back('/');
        folder.append(".local/share");
    }
    if (folder.back() != '/') folder.push_back('/');
    folder.append(kGameFolder);
    folder.push_back('/');
    return folder;
}

// Reads a whole regular file; the C library's "rb" stream, read until its end, so a file that
// grows or shrinks meanwhile still gives what was there. More than maxBytes is refused: by the
// size before anything is read, and again by what was read (the file may grow meanwhile).
template <typename Bytes>
bool readWhole(const std::string& path, Bytes* out, uint64_t maxBytes) {
    // Cleared first, so that every early return below leaves the output empty.
    out->clear();
    if (!isRegularFile(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The open handle must be a regular file too: the name may have been replaced meanwhile by
    // something endless such as a device.
    struct stat info {};
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) > maxBytes) {
        std::fclose(file);
        return false;
    }
    Bytes bytes;
    // The reported size is only a hint that saves reallocations. From 2^40 bytes up nothing is
    // reserved, so a huge reported size alone does not trigger a huge allocation.
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) < (uint64_t{1} << 40))
        bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    size_t count = 0;
    bool failed = false;
    while (!failed && (count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Checked before appending, so the buffer never holds more than maxBytes; setting the flag
        // also ends the loop.
        if (bytes.size() + count > maxBytes) {
            failed = true;
        } else {
            bytes.insert(bytes.end(), chunk, chunk + count);
        }
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
    // partial read is not reported as success.
    failed = failed || std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    *out = std::move(bytes);
    return true;
}

}  // namespace

// The lock is held through the creation, so two threads arriving first still share one object. The
// slot keeps ownership; callers must not delete the pointer.
FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

// Pointers obtained earlier from getInstance() dangle after this.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// The root is worked out once, here. A later change of MAHO_RESOURCES has no effect on this
// instance, unlike the default writable folder, which is recomputed when asked for.
FileUtils::FileUtils() : resourceRoot_(defaultResourceRoot()) {}

// For an executable in /opt/x/bin the result is "/opt/x/bin/resources/", "/opt/x/resources/" and
// "/opt/x/share/maho/". Existence is not checked here.
std::vector<std::string> FileUtils::getResourceRootCandidates() {
    std::vector<std::string> candidates;
    const fs::path folder = executableFolder();
    if (folder.empty()) return candidates;
    // The game and the tools sit one folder below the build's resource tree; an installed program
    // sits in bin/ beside share/<game>/.
    for (const fs::path& candidate : {folder / "resources", folder.parent_path() / "resources",
                                      folder.parent_path() / "share" / kGameFolder}) {
        candidates.push_back(withTrailingSlash(candidate.lexically_normal().string()));
    }
    return candidates;
}

// Relative search paths are stored as given and joined to the root at each lookup, so changing the
// root moves them too.
void FileUtils::setDefaultResourceRootPath(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withTrailingSlash(path);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
}

void FileUtils::addSearchPath(std::string_view path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), std::string(path));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPathsLocked();
}

// The caller must hold mutex_; it is not recursive, so locking it again here would be an error.
std::vector<std::string> FileUtils::searchPathsLocked() const {
    std::vector<std::string> resolved;
    // Keeps the first occurrence of a folder. With root "res/" and paths "img" and "img/", the
    // list is "res/img/", "res/". An empty entry resolves to the root itself and so moves it
    // forward in the order.
    auto add = [&resolved](std::string path) {
        if (std::find(resolved.begin(), resolved.end(), path) == resolved.end())
            resolved.push_back(std::move(path));
    };
    for (const std::string& path : searchPaths_) {
        add(isAbsolutePath(path) ? withTrailingSlash(path) : withTrailingSlash(resourceRoot_ + path));
    }
    add(resourceRoot_);
    return resolved;
}

bool FileUtils::isAbsolutePath(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

// An absolute name comes back without a look at the disk or at the kind, so callers that need an
// existing file or folder check the result again. An unusable name gives "".
std::string FileUtils::resolve(std::string_view filename, Kind kind) const {
    if (!usableName(filename)) return std::string();
    if (isAbsolutePath(filename)) return std::string(filename);
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders = searchPathsLocked();
    }
    // A file in a later folder wins over a folder of the same name in an earlier one.
    for (Kind pass : {Kind::kFile, Kind::kDirectory}) {
        // kAny runs both passes, files first; the other kinds run just their own.
        if (kind != Kind::kAny && kind != pass) continue;
        for (const std::string& folder : folders) {
            std::string candidate = folder + std::string(filename);
            if (pass == Kind::kFile ? isRegularFile(candidate) : isDirectory(candidate)) return candidate;
        }
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    return resolve(filename, Kind::kAny);
}

bool FileUtils::isFileExist(std::string_view filename) const {
    std::string path = resolve(filename, Kind::kFile);
    return !path.empty() && isRegularFile(path);
}

bool FileUtils::isDirectoryExist(std::string_view dirPath) const {
    std::string path = resolve(dirPath, Kind::kDirectory);
    return !path.empty() && isDirectory(path);
}

int64_t FileUtils::getFileSize(std::string_view filename) const {
    std::string path = resolve(filename, Kind::kFile);
    if (path.empty() || !isRegularFile(path)) return -1;
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    // The file may vanish between the check and this call; that also gives -1.
    return error ? -1 : static_cast<int64_t>(size);
}

bool FileUtils::getContents(std::string_view filename, std::string* out, uint64_t maxBytes) const {
    std::string path = resolve(filename, Kind::kFile);
    if (path.empty()) {
        // readWhole, which otherwise clears the output, is not reached on this path.
        out->clear();
        return false;
    }
    return readWhole(path, out, maxBytes);
}

bool FileUtils::getContents(std::string_view filename, std::vector<uint8_t>* out, uint64_t maxBytes) const {
    std::string path = resolve(filename, Kind::kFile);
    if (path.empty()) {
        out->clear();
        return false;
    }
    return readWhole(path, out, maxBytes);
}

std::vector<uint8_t> FileUtils::getDataFromFile(std::string_view filename) const {
    std::vector<uint8_t> data;
    // The result can be ignored because a failed read leaves the buffer empty.
    getContents(filename, &data);
    return data;
}

std::string FileUtils::getStringFromFile(std::string_view filename) const {
    std::string text;
    getContents(filename, &text);
    return text;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, std::string_view fullPath) const {
    // No reason is passed on, so the atomic write logs its own failures; an unusable name just
    // returns false.
    return usableName(fullPath) && writeFileAtomically(std::string(fullPath), data.data(), data.size());
}

bool FileUtils::writeStringToFile(std::string_view text, std::string_view fullPath) const {
    return usableName(fullPath) && writeFileAtomically(std::string(fullPath), text.data(), text.size());
}

bool FileUtils::createDirectory(std::string_view dirPath) const {
    if (!usableName(dirPath)) return false;
    std::error_code error;
    fs::create_directories(std::string(dirPath), error);
    // The outcome is judged by what exists now, since create_directories also returns false when
    // the folder was already there.
    return isDirectory(std::string(dirPath));
}

bool FileUtils::removeFile(std::string_view fullPath) const {
    if (!usableName(fullPath)) return false;
    std::string path(fullPath);
    std::error_code error;
    // fs::remove would delete an empty folder, so folders are turned away first, as are links to
    // folders.
    if (isDirectory(path)) return false;
    return fs::remove(path, error) && !error;
}

bool FileUtils::removeDirectory(std::string_view dirPath) const {
    if (!usableName(dirPath)) return false;
    std::string path(dirPath);
    // remove_all reports no error for a missing path, so without this check removing nothing would
    // count as success.
    if (!isDirectory(path)) return false;
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

// A rename cannot cross file systems; such a move returns false and leaves the file where it was.
bool FileUtils::renameFile(std::string_view oldFullPath, std::string_view newFullPath) const {
    if (!usableName(oldFullPath) || !usableName(newFullPath)) return false;
    std::error_code error;
    fs::rename(std::string(oldFullPath), std::string(newFullPath), error);
    return !error;
}

std::vector<std::string> FileUtils::listFiles(std::string_view dirPath) const {
    std::vector<std::string> entries;
    std::string folder = resolve(dirPath, Kind::kDirectory);
    if (folder.empty() || !isDirectory(folder)) return entries;
    folder = withTrailingSlash(folder);
    std::error_code error;
    // An error while opening or advancing ends the loop, and the entries gathered so far are still
    // returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = folder + it->path().filename().string();
        // A separate error object, so that one entry whose kind cannot be read does not end the
        // listing.
        std::error_code kindError;
        if (it->is_directory(kindError)) name += '/';
        entries.push_back(std::move(name));
    }
    // Directory order is unspecified. The added slash takes part in the comparison, so "a.txt"
    // comes before the folder "a/".
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Only a dot after the last slash counts: "v1.2/readme" gives "", "a.tar.gz" gives ".gz", and
// ".config" gives ".config".
std::string FileUtils::getFileExtension(std::string_view path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string();
    std::string extension(path.substr(dot));
    // tolower is undefined for negative values other than EOF, hence the unsigned cast.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The path is returned even when the folder could not be created, so a caller learns of that only
// when its own file access fails. The lock is released before the folder is created and taken
// again just for the warning.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePathSet_ ? writablePath_ : defaultWritablePath();
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (!isDirectory(path)) {
        // Said once per folder: every save asks for the folder again.
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the last reported folder is remembered, so switching between two bad folders warns
        // again at each switch.
        if (warnedWritablePath_ != path) {
            warnedWritablePath_ = path;
            log(LogLevel::kWarning, "cannot create the writable folder %s", path.c_str());
        }
    }
    return path;
}

std::string FileUtils::getDefaultWritablePath() {
    return defaultWritablePath();
}

// Nothing is created or checked here; that waits for getWritablePath(). An empty path clears the
// flag, which brings the default back.
void FileUtils::setWritablePath(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePathSet_ = !path.empty();
    writablePath_ = withTrailingSlash(path);
}

}  // namespace eng
