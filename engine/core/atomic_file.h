// Replacing a whole file so that a reader sees the old or the new content, never a part of either.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

/// The file a write to path replaces: path itself, or the file its chain of symbolic links ends
/// at (which may not exist yet). Empty when the chain is broken by a loop or is too long.
std::string resolveWriteTarget(const std::string& path);

/// True when a whole-file write may replace what is at path: nothing yet, or a regular file
/// (directly or through symbolic links). A folder, a device, a pipe or a socket is never replaced
/// by a regular file; `reason` then says why.
bool isReplaceableTarget(const std::string& path, std::string* reason = nullptr);

/// Replaces the file at path as a whole: the bytes go to a temporary file beside the target
/// ("<target>.tmp.<pid>.<n>"), are flushed to disk, and the temporary file is renamed over the
/// target. A symbolic link is followed and the file it points to is replaced (the link stays).
/// The permissions of a replaced file are kept. On any failure the target is left exactly as it
/// was, the temporary file is removed and `reason` says what failed.
bool writeFileAtomically(const std::string& path, const void* data, size_t length,
                         std::string* reason = nullptr);

}  // namespace eng
