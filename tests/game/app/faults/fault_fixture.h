// The game program under faults: the end-to-end fixture with the `maho` tool's check of a save
// file and its dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/app/program/program_fixture.h"

namespace fault_test {

class FaultProgram : public program_test::GameProgram {
  protected:
    /// The `maho` tool with the built resources (for the save passcode).
    static program_test::Invocation tool(std::vector<std::string> args) {
        program_test::Invocation what;
        what.program = MAHO_TOOL_EXE;
        what.args = std::move(args);
        what.env = {{"MAHO_RESOURCES", std::string(MAHO_TEST_RESOURCES_DIR)}};
        return what;
    }
    /// `maho save verify FILE`: 0 exactly for a file the game would load.
    static int verify(const std::string& file) {
        return program_test::runProgram(tool({"save", "verify", file})).status;
    }
    /// `maho save dump FILE` as JSON (null when it fails).
    static nlohmann::json dump(const std::string& file) {
        const program_test::Outcome outcome = program_test::runProgram(tool({"save", "dump", file}));
        if (outcome.status != 0) return nullptr;
        return nlohmann::json::parse(outcome.out, nullptr, false);
    }
};

}  // namespace fault_test
