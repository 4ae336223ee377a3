// Reading command lines of the control channel.
#include "game/app/control/request/control_request.h"

namespace CxControlRequest {

Line readLine(const std::string& line, nlohmann::json& command, std::string& refusal) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return Line::kBlank;
    command = nlohmann::json::parse(line, nullptr, false);
    if (command.is_discarded()) {
        refusal = "not a JSON object: " + line.substr(0, 80);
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
