// One command line of the control channel read into a command: the JSON object and its name.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace CxControlRequest {

/// What a command line holds.
enum class Line {
    kBlank,    ///< spaces only: skipped, with no answer
    kCommand,  ///< JSON (not necessarily an object: the channel answers that)
    kRefused,  ///< not JSON: answered with the reason
};

/// Reads one command line into `command`, or gives the reason of its refusal.
Line readLine(const std::string& line, nlohmann::json& command, std::string& refusal);

/// The name under "cmd"; false with the reason when the command is not an object or "cmd" is
/// missing or not a string.
bool readName(const nlohmann::json& command, std::string& name, std::string& refusal);

}  // namespace CxControlRequest
