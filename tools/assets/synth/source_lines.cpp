// Line splitting and include expansion.
#include "tools/assets/synth/source_lines.h"

#include <fstream>
#include <sstream>

#include "tools/assets/synth/text.h"

namespace maho_synth {

// Turns recipe text into one flat list of split lines by recursion: an include line is replaced in
// place by the lines of the file it names, all appended to the same vector. Each kept line carries
// its own source name and number, and where() builds the error text from them.
std::string SourceLine::where(const std::string& message) const {
    return file + ":" + std::to_string(number) + ": " + message;
}

namespace {

// The top text has depth 0, so files nested eight deep are still read and an include inside the
// eighth is refused.
constexpr int kMaxIncludeDepth = 8;

bool readInto(const std::string& text, const std::string& sourceName, const std::filesystem::path& dir,
              int depth, std::vector<SourceLine>& lines, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before empty and comment-only lines are skipped, so the number matches the line
        // in the file.
        ++number;
        SourceLine line{sourceName, number, splitWords(raw)};
        if (line.words.empty()) continue;
        if (line.words[0] != "include") {
            lines.push_back(std::move(line));
            continue;
        }
        if (line.words.size() != 2) {
            error = line.where("include takes one file name");
            return false;
        }
        if (depth >= kMaxIncludeDepth) {
            error = line.where("includes nested too deeply (a cycle?)");
            return false;
        }
        const std::filesystem::path path = dir / line.words[1];
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            error = line.where("cannot read " + line.words[1]);
            return false;
        }
        std::ostringstream content;
        content << file.rdbuf();
        // Passing the file's own folder on makes its includes relative to it, not to the top
        // recipe.
        if (!readInto(content.str(), line.words[1], path.parent_path(), depth + 1, lines, error))
            return false;
    }
    return true;
}

}  // namespace

bool readSourceLines(const std::string& text, const std::string& sourceName, const std::filesystem::path& dir,
                     std::vector<SourceLine>& lines, std::string& error) {
    lines.clear();
    // After a failure, lines still holds what was read before the error.
    return readInto(text, sourceName, dir, 0, lines, error);
}

}  // namespace maho_synth
