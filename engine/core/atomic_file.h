// Replacing a whole file so that a reader sees the old or the new content, never a part of either.
#pragma once

#include <cstddef>
#include <functional>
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
/// was, the temporary file is removed and `reason` says what failed. Without `reason` a failure is
/// logged as a warning; a caller that takes the reason reports it itself (it is logged for
/// diagnostics only), so that a failure repeated on every save need not be repeated on screen.
bool writeFileAtomically(const std::string& path, const void* data, size_t length,
                         std::string* reason = nullptr);

/// What a whole-file replace does with a symbolic link at the path it is given.
enum class LinkRule {
    /// The link is followed and the file its chain ends at is replaced; the links stay. For files
    /// a player may keep elsewhere on purpose (the save files).
    kFollow,
    /// The link itself is replaced by the new file; whatever it pointed at is never touched. For
    /// files in folders that others can write into, where a planted link must not steer the write.
    kReplaceLink,
};

/// Fills the file at `temporaryPath` (an empty file of that name exists already) by its path, for
/// writers that open files themselves (an image encoder); true when every byte was written.
using AtomicFileWriter = std::function<bool(const std::string& temporaryPath)>;

/// The same replace for a writer that needs a path: an empty temporary file is made beside the
/// file to replace, `write` fills it, it is flushed to disk (it must still be a regular file then)
/// and renamed over that file. `links` says which file that is when the path is a symbolic link.
/// A folder, a device, a pipe or a socket in the way is never replaced (under either rule, also
/// at the end of a followed link). The permissions of a replaced regular file are kept. On any
/// failure (no temporary file, the writer fails, the flush or the rename fails) the file is left
/// exactly as it was, the temporary file is removed and `reason` says what failed.
bool writeFileAtomically(const std::string& path, const AtomicFileWriter& write, LinkRule links,
                         std::string* reason = nullptr);

/// A fault that every whole-file replace meets, as the file system would give it, so that tests
/// can see what a full disk or a read-only folder does to the program's files.
struct WriteFault {
    enum class Kind {
        kNone,
        /// The disk fills up: `bytesLeft` more bytes can be written (across every replace from
        /// now on); the write that passes that writes what fits and then fails with "no space".
        kDiskFull,
        /// The folder turned read-only: no temporary file can be made.
        kReadOnly,
        /// Writing goes well but the flush to disk fails (an I/O error).
        kSyncFails,
    };
    Kind kind = Kind::kNone;
    size_t bytesLeft = 0;
};

/// Sets the fault of every later replace (kNone: none, as normally); for tests only. The program
/// never sets one.
void setWriteFaultForTesting(const WriteFault& fault);
/// The fault in force now, with what is left of a full disk's bytes.
WriteFault getWriteFaultForTesting();

}  // namespace eng
