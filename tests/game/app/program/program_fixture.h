// The game executable run as a player's system would run it: a home folder of the test's own, the
// offscreen video and silent audio drivers, and the answers of the control channel as JSON.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/progress/game_entity.h"
#include "tests/game/app/program/subprocess.h"
#include "tests/platform/temp_folder.h"

namespace program_test {

class GameProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(MAHO_TEST_RESOURCES_DIR) + "/config_app.plist"))
            GTEST_SKIP() << "the resources are not built";
    }

    /// The player's default writable folder under the test's home.
    std::string defaultDataFolder() const { return home.file("xdg/maho"); }

    Invocation game(std::vector<std::string> args, std::string input = {}) const {
        Invocation what;
        what.program = MAHO_GAME_EXE;
        what.args = std::move(args);
        what.input = std::move(input);
        what.env = {{"SDL_VIDEODRIVER", "offscreen"},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"MAHO_QUIET", "1"},
                    {"HOME", home.path()},
                    {"XDG_DATA_HOME", home.file("xdg")},
                    {"LANGUAGE", "en"},
                    {"MAHO_RESOURCES", std::nullopt},
                    {"DISPLAY", std::nullopt},
                    {"WAYLAND_DISPLAY", std::nullopt}};
        return what;
    }
    /// A headless session of control commands with a data folder of the test's.
    Outcome control(const std::vector<std::string>& commands, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"--headless", "--control", "-", "--data-dir", data.path()};
        args.insert(args.end(), more.begin(), more.end());
        std::string input;
        for (const std::string& line : commands) input += line + "\n";
        return runProgram(game(args, input));
    }
    static std::vector<nlohmann::json> answers(const Outcome& outcome) {
        std::vector<nlohmann::json> parsed;
        for (const std::string& line : outcome.outLines()) {
            parsed.push_back(nlohmann::json::parse(line, nullptr, false));
            EXPECT_FALSE(parsed.back().is_discarded()) << "not JSON: " << line;
        }
        return parsed;
    }

    /// The progress saved in a folder's save file, read as the game reads it; false when it does
    /// not load.
    static bool readSave(const std::string& folder, CxGameEntity& saved) {
        std::string passCode;
        if (!CxGameEntityStore::readPassCodeFrom(std::string(MAHO_TEST_RESOURCES_DIR) + "/config_app.plist",
                                                 &passCode))
            return false;
        saved.setPassCodeText(passCode);
        const std::string path = folder + "/basestore.xml";
        return std::filesystem::exists(path) && saved.loadFile(path);
    }

    platform_test::TempFolder home;
    platform_test::TempFolder data;
};

}  // namespace program_test
