// Writing a new file under a free name, whole or not at all, never over another file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ccx {

/// Writes `data` as a new file in `folder` (which must exist) named `stem` + `extension`, or
/// `stem` + "-2" + `extension`, "-3" ... when that name is taken. The bytes go to a hidden
/// temporary file first, are flushed to disk, and the file appears under its name only when
/// complete; an existing file is never replaced. The full path, or "" (with `error` set to the
/// reason) when nothing was written; no temporary file is left behind.
std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const std::vector<uint8_t>& data, std::string* error = nullptr);

}  // namespace ccx
