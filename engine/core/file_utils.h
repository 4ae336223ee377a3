// The engine's file access: resource search paths, the writable directory, whole-file reads and writes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The single instance through which the engine and the game reach files. Resource names are
/// relative and found along the search paths; absolute names are used as they are. Nothing here
/// refuses a name for containing ".." (resources may point at a neighbouring folder); names with
/// a NUL byte are treated as missing. Safe to call from several threads.
class FileUtils {
public:
    /// The size limit of a read that sets none.
    static constexpr uint64_t kNoSizeLimit = ~uint64_t{0};

    /// The single instance, created on first use.
    static FileUtils* getInstance();
    /// Drops the single instance, so the next `getInstance()` starts from the defaults again
    /// (for tests: nothing may still be using the old one).
    static void destroyInstance();

    /// The folder that relative search paths hang from and that is searched last. By default the
    /// environment variable MAHO_RESOURCES, else the first folder of `getResourceRootCandidates`
    /// that exists, else the working directory.
    void setDefaultResourceRootPath(std::string_view path);
    std::string getDefaultResourceRootPath() const;
    /// Where the resources are looked for beside the executable, in order, as full paths with a
    /// trailing "/": a "resources" folder beside it or beside its folder (build/tools/maho finds
    /// build/resources), then "../share/maho" from its folder (an installed tree). Empty when the
    /// executable's folder is unknown.
    static std::vector<std::string> getResourceRootCandidates();

    /// Sets the folders searched for a relative name, in order; the first that holds it wins.
    /// Relative entries hang from the default resource root, which is searched after them all.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds one folder at the end of the search order, or at its front.
    void addSearchPath(std::string_view path, bool front = false);
    /// The folders searched, in order, as full paths with a trailing "/" (the root last).
    std::vector<std::string> getSearchPaths() const;

    /// True for a name starting with "/".
    static bool isAbsolutePath(std::string_view path);
    /// The full path of a resource: an absolute name as it is (whether or not it exists), a
    /// relative one in the first search path that holds it as a file (failing that, as a folder);
    /// "" if none does.
    std::string fullPathForFilename(std::string_view filename) const;

    /// A regular file of that name exists (relative names along the search paths).
    bool isFileExist(std::string_view filename) const;
    /// A folder of that name exists (relative names along the search paths).
    bool isDirectoryExist(std::string_view dirPath) const;
    /// The size in bytes, or -1 when there is no such regular file.
    int64_t getFileSize(std::string_view filename) const;

    /// Reads a whole regular file into *out; true when it was read, even when it is empty. A file
    /// of more than maxBytes is refused (by its size before anything is read, and by what was
    /// read, should it grow meanwhile), so an input never takes more memory than its reader
    /// allows. On failure *out is left empty.
    bool getContents(std::string_view filename, std::string* out, uint64_t maxBytes = kNoSizeLimit) const;
    bool getContents(std::string_view filename, std::vector<uint8_t>* out,
                     uint64_t maxBytes = kNoSizeLimit) const;
    /// The whole file's bytes; empty when it is missing, unreadable or empty.
    std::vector<uint8_t> getDataFromFile(std::string_view filename) const;
    /// The whole file as text; empty when it is missing, unreadable or empty.
    std::string getStringFromFile(std::string_view filename) const;

    /// Writes a whole file (the path as given, not searched), replacing it only once every byte is
    /// on disk: the data goes to a temporary file beside it that is then renamed, so a failed write
    /// leaves the old file as it was. The folder must exist. A symbolic link is followed; what is
    /// not a regular file (a folder, a device) is never replaced. True when the file was written.
    bool writeDataToFile(const std::vector<uint8_t>& data, std::string_view fullPath) const;
    bool writeStringToFile(std::string_view text, std::string_view fullPath) const;

    /// Creates a folder and any missing parents; true when it exists afterwards.
    bool createDirectory(std::string_view dirPath) const;
    /// Removes one file (not a folder); false when there was none or it could not be removed.
    bool removeFile(std::string_view fullPath) const;
    /// Removes a folder with everything in it; false when there was none or removal failed.
    bool removeDirectory(std::string_view dirPath) const;
    /// Renames or moves a file, replacing one at the new path; true when it was moved.
    bool renameFile(std::string_view oldFullPath, std::string_view newFullPath) const;
    /// The full paths of the entries of a folder (relative names along the search paths), sorted
    /// by name; folders end with "/". Empty when the folder is missing.
    std::vector<std::string> listFiles(std::string_view dirPath) const;
    /// The extension of a file name in lower case with its dot ("img/A.PNG" gives ".png"), or "".
    static std::string getFileExtension(std::string_view path);

    /// The folder for files the game writes (progress, backups), with a trailing "/", created on
    /// first use: $XDG_DATA_HOME/maho/ when that variable holds an absolute path, otherwise
    /// ~/.local/share/maho/.
    std::string getWritablePath() const;
    /// Replaces the writable folder (tests point it at a temporary directory); "" restores the
    /// default.
    void setWritablePath(std::string_view path);
    /// The default writable folder by the rule above, with a trailing "/" (nothing is created).
    static std::string getDefaultWritablePath();

private:
    FileUtils();
    enum class Kind { kFile, kDirectory, kAny };
    std::string resolve(std::string_view filename, Kind kind) const;
    std::vector<std::string> searchPathsLocked() const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;  // as given; relative ones hang from the root
    std::string writablePath_;              // "" until set or first asked for
    bool writablePathSet_ = false;
    mutable std::string warnedWritablePath_;  // the folder last reported as impossible to create
};

}  // namespace eng
