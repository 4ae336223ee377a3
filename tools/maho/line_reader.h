// Bounded reading of the JSON lines the `maho` commands take on standard input.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace maho_cli {

/// The longest input line read: a box or a round is a few hundred bytes, and an endless input
/// without a line break (/dev/zero) must not take all memory.
constexpr size_t kMaxInputLineBytes = size_t{1} << 20;

/// What `readInputLine` found.
enum class LineRead { kLine, kEnd, kTooLong };

/// Reads one line without its "\n" into `line`: kLine (also for a last line without a break),
/// kEnd when the input is exhausted, kTooLong once a line passes `kMaxInputLineBytes` (the rest
/// of the input is then left unread).
inline LineRead readInputLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LineRead::kEnd;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::kEnd : LineRead::kLine;
        }
        if (c == '\n') return LineRead::kLine;
        if (line.size() >= kMaxInputLineBytes) return LineRead::kTooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace maho_cli
