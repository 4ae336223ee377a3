// One command line of the control channel read into a command: the JSON object and its name.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace CxControlRequest {

/// The deepest nesting of arrays and objects a command line may have. Commands nest three deep;
/// an "id" comes back in the answer, and a line of a million brackets would exhaust the stack
/// where the answer is copied and written.
inline constexpr int kMaxDepth = 64;
/// The bytes of a refused line that its answer quotes.
inline constexpr size_t kQuotedBytes = 80;

/// What a command line holds.
enum class Line {
    kBlank,    ///< spaces only: skipped, with no answer
    kCommand,  ///< JSON (not necessarily an object: the channel answers that)
    kRefused,  ///< not JSON, or nested deeper than kMaxDepth: answered with the reason
};

/// Reads one command line into `command`, or gives the reason of its refusal (valid UTF-8,
/// quoting the start of the line with bytes that are not UTF-8 replaced).
Line readLine(const std::string& line, nlohmann::json& command, std::string& refusal);

/// The name under "cmd"; false with the reason when the command is not an object or "cmd" is
/// missing or not a string.
bool readName(const nlohmann::json& command, std::string& name, std::string& refusal);

}  // namespace CxControlRequest
