// Reading command lines of the control channel.
#include "game/app/control/request/control_request.h"

#include <algorithm>

namespace CxControlRequest {
namespace {

// The deepest nesting of arrays and objects in JSON text; brackets inside strings do not count.
int nestingOf(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut short).
size_t sequenceAt(const std::string& text, size_t i) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char b = byte(i);
    const size_t length = b < 0x80                 ? 1
                          : b >= 0xC2 && b <= 0xDF ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    const unsigned char second = length > 1 ? byte(i + 1) : 0;
    if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
        (b == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The first `limit` bytes of the text as valid UTF-8: a character the limit cuts is left out and
// every byte that is not UTF-8 becomes U+FFFD, so an answer can quote it.
std::string quoted(const std::string& text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < limit;) {
        const size_t length = sequenceAt(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (i + length > limit) break;
        out.append(text, i, length);
        i += length;
    }
    return out;
}

}  // namespace

Line readLine(const std::string& line, nlohmann::json& command, std::string& refusal) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return Line::kBlank;
    if (nestingOf(line) > kMaxDepth) {
        refusal = "a command nests deeper than " + std::to_string(kMaxDepth) +
                  " levels: " + quoted(line, kQuotedBytes);
        return Line::kRefused;
    }
    command = nlohmann::json::parse(line, nullptr, false);
    if (command.is_discarded()) {
        refusal = "not a JSON object: " + quoted(line, kQuotedBytes);
        return Line::kRefused;
    }
    return Line::kCommand;
}

bool readName(const nlohmann::json& command, std::string& name, std::string& refusal) {
    if (!command.is_object()) {
        refusal = "a command is a JSON object with \"cmd\"";
        return false;
    }
    const auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string()) {
        refusal = "no \"cmd\" naming the command";
        return false;
    }
    name = cmd->get<std::string>();
    return true;
}

}  // namespace CxControlRequest
