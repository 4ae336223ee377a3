// Static file helpers of the framework: whole-file reads and writes, copies, times, path edits.
#pragma once

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace ccx {

/// File helpers over the C and POSIX file functions and the engine's file utilities. Paths are
/// full paths (typically the writable directory plus a file name); nothing here adds a directory
/// of its own.
class CCxFileUtils {
  public:
    /// The engine's folder for the files the game writes, with a trailing "/".
    static std::string getWritablePath();
    /// The engine's test: path names an existing regular file.
    static bool isFileExist(const std::string& path);
    /// The size of a regular file in bytes, or -1 when it is missing or not a regular file.
    static int64_t getFileSize(const std::string& path);

    /// Reads a whole regular file into out (cleared first). True exactly when out ends non-empty,
    /// so a missing or empty file gives false; a file larger than maxLength is refused unread.
    static bool readData(const std::string& path, std::vector<uint8_t>* out,
                         uint64_t maxLength = std::numeric_limits<uint64_t>::max());
    /// Creates or truncates path and writes length bytes; true when all were written. Not
    /// crash-safe: use `writeFileAtomically` for anything that must survive an interruption.
    static bool writeData(const std::string& path, const void* data, unsigned length);
    /// Replaces path as a whole: writes a temporary file in the same directory, flushes it to
    /// disk, then renames it over path. On any failure path is left exactly as it was and the
    /// temporary file is removed, so a reader sees either the old or the new content, never a part.
    /// A symbolic link is followed (the file it points to is replaced, the link stays); a target
    /// that is not a regular file (a folder, a device) is refused. See `eng::writeFileAtomically`;
    /// with `reason` the failure is told there and not logged as a warning.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t length,
                                    std::string* reason = nullptr);

    /// Copies source to destination (replaced atomically). False when source is missing or empty,
    /// when overwrite is false and destination exists, or when writing fails (not logged as a
    /// warning: the callers decide what a failed copy means).
    static bool copy(const std::string& destination, const std::string& source, bool overwrite);

    /// The file's modification time as local calendar time; false when it cannot be read.
    static bool getModifiedTimeStamp(const std::string& path, std::tm& out);

    /// Inserts suffix before the extension of the file name ("a/b.png", "-ja" gives "a/b-ja.png");
    /// a dot in a directory name is left alone ("a.d/b" gives "a.d/b-ja").
    static std::string appendSuffixToFileName(const std::string& name, const std::string& suffix);
    /// Joins two path parts with exactly one "/" between them; with trailingSeparator the result
    /// ends with "/" (an empty result becomes "/"). When either part is empty the result is first.
    static std::string appendPath(const std::string& first, const std::string& second,
                                  bool trailingSeparator);
    /// The text before the last "." anywhere in name, or name when it has none.
    static std::string removeFileExtension(const std::string& name);
    /// Puts a folder level just in front of the file name: ("a/b.png", "ja") gives "a/ja/b.png",
    /// ("b.png", "ja") gives "ja/b.png"; an empty folder leaves name unchanged.
    static std::string appendFolderToFileName(const std::string& name, const std::string& folder);
};

}  // namespace ccx
