// Appending whole lines to a record file, so that a killed process leaves only whole lines.
#pragma once

#include <string>
#include <string_view>

namespace CxRecordFile {

/// Appends `line` and a line break to the regular file at `path` (created when missing, through a
/// symbolic link to the file it names) in one write, handed to the system before it returns. A
/// file whose last line was cut off (by a process killed while writing) first gets the missing
/// line break, so the cut line stays alone and the new one whole. A write that fails half-way
/// is taken back (the file is cut to its size before it). False with the reason otherwise; a
/// folder, a device or a pipe is never written to.
bool appendLine(const std::string& path, std::string_view line, std::string& error);

}  // namespace CxRecordFile
