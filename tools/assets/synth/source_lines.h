// The lines of a recipe with their origin (file and line number), includes expanded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace maho_synth {

/// One non-empty line split into words, and where it came from.
struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> words;

    /// "file:line: message"
    std::string where(const std::string& message) const;
};

/// Splits text into lines of words, replacing every "include PATH" line by the lines of that
/// file (PATH relative to the including file's folder). False on a missing file or an include
/// cycle, with error set.
bool readSourceLines(const std::string& text, const std::string& sourceName, const std::filesystem::path& dir,
                     std::vector<SourceLine>& lines, std::string& error);

}  // namespace maho_synth
