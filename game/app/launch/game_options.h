// The command line of the game executable: what a run asks for, read and checked in full before
// anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Everything `maho-game` accepts. Options take their value as the next argument or after "=".
struct CxGameOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool headless = false;
    bool verbose = false;
    /// --window-size WxH: the window's first size in points (headless: the frame in pixels).
    int windowWidth = 0;
    int windowHeight = 0;
    /// --lang en|ja; "" follows the environment.
    std::string lang;
    /// --data-dir DIR: the writable folder; "" for the default.
    std::string dataDir;
    /// --resources DIR; "" to look in the usual places.
    std::string resources;
    std::optional<uint32_t> seed;
    /// --frames N: end after N frames (0: not given).
    int frames = 0;
    /// --screenshot FILE.png: the last frame of --frames, saved.
    std::string screenshot;
    /// --control FILE|-: the control channel's input ("" none, "-" standard input).
    std::string control;
    /// --show NAME|list.
    std::string show;
    /// --record FILE: every game played on screen is appended to this record file.
    std::string record;
    /// --autoplay fighter|random|first: the human seat played by the program ("" off).
    std::string autoplay;
    /// --room ID: the room autoplay starts its games in (0: the player's current room).
    uint32_t room = 0;
    /// --games N: autoplay plays this many games, then the game ends (0: no limit).
    int games = 0;
};

namespace CxGameCommandLine {

/// Reads the arguments after the program name. False with a one-line reason for an unknown
/// option, a missing or bad value, or options that do not go together. --help and --version
/// stop the reading (the rest is not looked at).
bool parse(const std::vector<std::string>& args, CxGameOptions& options, std::string& error);

/// The --help text.
const char* usage();
/// The --version text ("maho-game 0.1.0" and a line on the licence of the build).
std::string versionText();

}  // namespace CxGameCommandLine
