// Replacing a file as a whole: a reader sees the old file or the new one, never a part.
#pragma once

#include <functional>
#include <string>

namespace ccx {

/// Writes through a temporary file beside the target.
class CCxAtomicFile {
  public:
    /// Writes the file at `temporaryPath` (an empty file of that name exists already); true when
    /// every byte was written.
    using Writer = std::function<bool(const std::string& temporaryPath)>;

    /// Creates a new hidden temporary file in the folder of `path` (which must exist), lets
    /// `write` fill it, flushes it to disk and renames it over `path`. On any failure (no
    /// temporary file can be made, the writer fails, the flush or the rename fails) the temporary
    /// file is removed and `path` is exactly as it was. A symbolic link at `path` is replaced
    /// itself, never written through. True when `path` holds the new content.
    static bool replace(const std::string& path, const Writer& write);

    /// The prefix of the temporary files made beside `path` (for tests that look for leftovers).
    static std::string getTemporaryPrefix(const std::string& path);
};

}  // namespace ccx
