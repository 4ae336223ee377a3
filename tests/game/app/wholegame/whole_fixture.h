// Whole games through the control channel: a player who may enter every room (fast game on), a
// session of commands with the game record kept, and the record's and the save file's readings.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/app/faults/fault_fixture.h"

namespace whole_test {

using nlohmann::json;

inline std::string command(const std::string& name, const json& fields = json::object()) {
    json line = fields;
    line["cmd"] = name;
    return line.dump();
}
inline std::string waitForClass(const std::string& name, double timeout) {
    return command("waitFor", {{"find", {{"class", name}}}, {"timeout", timeout}});
}
inline std::string waitForTag(int tag, double timeout) {
    return command("waitFor", {{"find", {{"tag", tag}}}, {"timeout", timeout}});
}
inline std::string wait(double seconds) {
    return command("wait", {{"seconds", seconds}});
}
inline std::string autoplay(const std::string& mode, int room = 0, int seed = 1) {
    json fields = {{"mode", mode}};
    if (room > 0) fields["room"] = room, fields["seed"] = seed;
    return command("autoplay", fields);
}
inline std::string key(const std::string& name) {
    return command("key", {{"name", name}});
}

/// The result popup's tag among the match scene's children.
inline constexpr int kResultPopupTag = 5003;

class WholeGame : public fault_test::FaultProgram {
  protected:
    void SetUp() override {
        FaultProgram::SetUp();
        if (IsSkipped()) return;
        record = data.file("games.jsonl");
        ASSERT_EQ(program_test::runProgram(tool({"save", "new", saveFile(), "--force"})).status, 0);
        std::vector<std::string> set = {
            "save", "set", saveFile(), "hdr_own_experience=1000000", "hdr_own_coin=5000000",
            "hdr_own_ticket=5000", "hdr_own_btally=20000", "hdr_enabled_fast_game=1",
            // Past the tutorial (it guides the first two rounds).
            "room_05_game_in_count=2", "room_05_round_play=2", "room_05_00_count=2"};
        for (int room = 1; room <= 10; ++room) {
            char text[40];
            std::snprintf(text, sizeof text, "room_%02d_lock_state=1", room);
            set.push_back(text);
        }
        ASSERT_EQ(program_test::runProgram(tool(set)).status, 0);
    }

    std::string saveFile() const { return data.file("basestore.xml"); }

    /// The game headless on the data folder with the record kept, a small frame (what is tested
    /// is the play, not the pixels) and one rendering thread.
    program_test::Outcome play(const std::vector<std::string>& commands, int seed = 1) const {
        std::string input;
        for (const std::string& line : commands) input += line + "\n";
        program_test::Invocation what =
            game({"--headless", "--seed", std::to_string(seed), "--window-size", "80x128", "--data-dir",
                  data.path(), "--record", record, "--control", "-"},
                 input);
        // Tiny frames need no raster thread, and llvmpipe's fence race needs one (docs/engine.md).
        what.env["LP_NUM_THREADS"] = "0";
        return program_test::runProgram(what);
    }

    /// The lines of the record, parsed.
    std::vector<json> recordLines() const {
        std::vector<json> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
        return lines;
    }
    /// `maho replay` of the record: its status and what it printed.
    program_test::Outcome replay() const { return program_test::runProgram(tool({"replay", record})); }

    std::string record;
};

/// How many nodes of each class a tree holds.
inline void countClasses(const json& node, std::map<std::string, int>* counts) {
    ++(*counts)[node.value("class", "?")];
    if (const auto children = node.find("children"); children != node.end())
        for (const json& child : *children) countClasses(child, counts);
}

}  // namespace whole_test
