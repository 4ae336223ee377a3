// Reading the game's command line.
#include "game/app/launch/game_options.h"

#include <charconv>
#include <limits>

#ifndef MAHO_VERSION
// Used only when the build defines no MAHO_VERSION of its own; versionText() then prints
// "maho-game 0".
#define MAHO_VERSION "0"
#endif

namespace CxGameCommandLine {
namespace {

// Upper bound for the width and for the height of --window-size; the error text in parse() is
// built from it too.
constexpr int kLargestFrameSide = 16384;
// Bounds --games as well as --frames, and fits an int, so a longer number is refused and never
// wraps.
constexpr int kMostFrames = 1000000000;

// The whole text must be one plain number in lowest..highest, and `out` changes only on success.
// Both bounds must have exactly the type of `out`, or the template argument cannot be deduced;
// that is why callers write uint32_t{1}.
template <typename Number>
bool readNumber(const std::string& text, Number& out, Number lowest, Number highest) {
    // from_chars accepts a minus for signed types, so without this test "-0" would read as 0.
    // Refusing signs first gives signed and unsigned options the same rule.
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    Number value{};
    const char* end = text.data() + text.size();
    const auto [at, failure] = std::from_chars(text.data(), end, value);
    // Three ways to fail: no digits or a value too big for the type (4294967296 for a uint32_t),
    // text left over ("12x" stops at the x, short of `end`), or a value out of range.
    if (failure != std::errc() || at != end || value < lowest || value > highest) return false;
    out = value;
    return true;
}

// Splits at the first x or X: "640x1024" gives "640" and "1024". "640x" leaves an empty height and
// "640x480x2" leaves "480x2", and readNumber refuses both. The width is stored before the height
// is read, so after a failure it may already be set.
bool readSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return readNumber(text.substr(0, x), width, 1, kLargestFrameSide) &&
           readNumber(text.substr(x + 1), height, 1, kLargestFrameSide);
}

}  // namespace

// The names, ranges and exit codes in this text are written out by hand. parse() keeps its own
// limits and run() its own exit codes, so a change there needs the same change here.
const char* usage() {
    return "usage: maho-game [OPTION]...\n"
           "Plays maho, the tile puzzle game, in a window (or headless for tests and pictures).\n"
           "\n"
           "  --fullscreen           start in desktop fullscreen (F11 toggles it)\n"
           "  --window-size WxH      the window's first size in points (headless: the frame in pixels,\n"
           "                         640x1024 by default)\n"
           "  --lang en|ja           the language of the texts, over LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
           "  --data-dir DIR         the writable folder of the save files (default $XDG_DATA_HOME/maho,\n"
           "                         that is ~/.local/share/maho)\n"
           "  --resources DIR        the game's resources (default: MAHO_RESOURCES, the build's\n"
           "                         resources beside the program, or ../share/maho of an install)\n"
           "  --seed N               seed every random source from N (0..4294967295), so a run repeats\n"
           "  --verbose              write the engine's diagnostics to standard error\n"
           "  --headless             no window: offscreen video, silent audio, and every frame is\n"
           "                         exactly 1/60 s of simulated time (needs --frames, --control or\n"
           "                         --autoplay with --games)\n"
           "  --frames N             end after N frames\n"
           "  --screenshot FILE.png  save the last of the --frames as a PNG\n"
           "  --control FILE|-       read JSON commands, one a line, from FILE or standard input and\n"
           "                         answer each with one JSON line on standard output\n"
           "  --show NAME|list       open one page of the screen gallery on a demonstration progress\n"
           "                         (list prints the pages)\n"
           "  --record FILE          append the record of every game played on screen to FILE\n"
           "                         (maho replay FILE checks it)\n"
           "  --autoplay MODE        play the human seat by touches: fighter (as a computer player of\n"
           "                         the room would), random (seeded by --seed) or first (cell 0)\n"
           "  --room ID              the room autoplay plays in (1..10; default the current room when\n"
           "                         the wallet pays it, else the first room it pays)\n"
           "  --games N              autoplay plays N games in a row, then the game ends\n"
           "  --help                 print this help and exit\n"
           "  --version              print the version and exit\n"
           "\n"
           "Exit status: 0 when the game ended normally, 1 when it could not run (no resources, no\n"
           "window, a screenshot not written, autoplay stopped short), 2 for a bad command line.\n";
}

std::string versionText() {
    return std::string("maho-game ") + MAHO_VERSION + "\n";
}

// Walks the arguments once, left to right, splitting "--name=value" and matching the name in one
// if-chain; rules between options wait until all are read, so their order on the line does not
// matter. A repeated option keeps its last value: "--frames 5 --frames 9" gives 9. The first
// problem ends the reading with `error` set and `options` partly filled, so use `options` only
// after true.
bool parse(const std::vector<std::string>& args, CxGameOptions& options, std::string& error) {
    // Starts from the defaults, so nothing survives from an earlier use of the object. The checks
    // after the loop rely on this: 0 or "" there means not given.
    options = CxGameOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Tells "--data-dir=" (an empty value was given) from "--data-dir" (look at the next
        // argument). Only the first is an empty string here.
        std::optional<std::string> inlineValue;
        // Only an argument longer than "--" is split, so "-" and "--" stay whole and end in the
        // final else.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            // Cuts at the first "=", so "--record=a=b" names the file "a=b".
            if (const size_t equals = arg.find('='); equals != std::string::npos) {
                inlineValue = arg.substr(equals + 1);
                arg.erase(equals);
            }
        }
        // The value of an option: after "=", or the next argument.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. The
            // argument is taken as it stands, even with a leading dash, which is what lets
            // "--control -" work.
            out = args[++i];
            return true;
        };
        // For options that are only on or off: "--headless=1" is refused, while a following
        // argument is left alone and read as the next option.
        auto flag = [&](bool& out) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            out = true;
            return true;
        };
        std::string text;
        if (arg == "--help") {
            // Returning here also skips the checks after the loop. Arguments before this one have
            // been checked already, so a bad option ahead of --help still fails.
            options.help = true;
            return true;
        } else if (arg == "--version") {
            options.version = true;
            return true;
        } else if (arg == "--fullscreen") {
            if (!flag(options.fullscreen)) return false;
        } else if (arg == "--headless") {
            if (!flag(options.headless)) return false;
        } else if (arg == "--verbose") {
            if (!flag(options.verbose)) return false;
        } else if (arg == "--window-size") {
            if (!value(text)) return false;
            if (!readSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window-size takes WIDTHxHEIGHT, each 1.." + std::to_string(kLargestFrameSide) +
                        ", not '" + text + "'";
                return false;
            }
        } else if (arg == "--lang") {
            if (!value(text)) return false;
            // run() hands this name to the engine as the language override, so a new language has
            // to be admitted here first.
            if (text != "en" && text != "ja") {
                error = "--lang is en or ja, not '" + text + "'";
                return false;
            }
            options.lang = text;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
            // An empty folder is refused because "" in the options means the default folder.
            if (options.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
            if (options.resources.empty()) {
                error = "--resources needs a folder";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            // Read into a plain number first because options.seed is optional: a seed of 0 is a
            // real seed, different from none given.
            uint32_t seed = 0;
            if (!readNumber(text, seed, uint32_t{0}, std::numeric_limits<uint32_t>::max())) {
                error = "--seed takes a whole number 0..4294967295, not '" + text + "'";
                return false;
            }
            options.seed = seed;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!readNumber(text, options.frames, 1, kMostFrames)) {
                error = "--frames takes a whole number 1.." + std::to_string(kMostFrames) + ", not '" + text +
                        "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return false;
            if (options.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (arg == "--control") {
            if (!value(options.control)) return false;
            if (options.control.empty()) {
                error = "--control needs a file, or - for standard input";
                return false;
            }
        } else if (arg == "--show") {
            // Only emptiness is checked here; run() looks the page up and answers an unknown name
            // with status 2.
            if (!value(options.show)) return false;
            if (options.show.empty()) {
                error = "--show needs a page name (--show list prints them)";
                return false;
            }
        } else if (arg == "--record") {
            if (!value(options.record)) return false;
            if (options.record.empty()) {
                error = "--record needs a file name";
                return false;
            }
        } else if (arg == "--autoplay") {
            if (!value(options.autoplay)) return false;
            // These names must stay in step with CxAutoplay::modeFromName: run() turns a name it
            // does not know into the off mode.
            if (options.autoplay != "fighter" && options.autoplay != "random" &&
                options.autoplay != "first") {
                error = "--autoplay is fighter, random or first, not '" + options.autoplay + "'";
                return false;
            }
        } else if (arg == "--room") {
            if (!value(text)) return false;
            // The range starts at 1, which keeps 0 free to mean that no room was given.
            if (!readNumber(text, options.room, uint32_t{1}, uint32_t{10})) {
                error = "--room takes a room id 1..10, not '" + text + "'";
                return false;
            }
        } else if (arg == "--games") {
            if (!value(text)) return false;
            if (!readNumber(text, options.games, 1, kMostFrames)) {
                error =
                    "--games takes a whole number 1.." + std::to_string(kMostFrames) + ", not '" + text + "'";
                return false;
            }
        } else {
            // Quotes args[i], not `arg`, so the person sees the argument as typed, with any
            // "=value". A lone "-" counts as an unexpected argument, a longer text with a leading
            // dash as an unknown option.
            error = (arg.size() > 1 && arg[0] == '-' ? "unknown option '" : "unexpected argument '") +
                    args[i] + "'";
            return false;
        }
    }
    // Without a frame count no frame is the last one, and run() would have no moment to save the
    // picture.
    if (!options.screenshot.empty() && options.frames == 0) {
        error = "--screenshot saves the last of the --frames: give --frames N";
        return false;
    }
    // When both are given without --autoplay, the message names --room.
    if ((options.room != 0 || options.games != 0) && options.autoplay.empty()) {
        error = std::string(options.room != 0 ? "--room" : "--games") + " goes with --autoplay";
        return false;
    }
    if (!options.autoplay.empty() && !options.show.empty()) {
        error = "--autoplay plays from the hub, not on a page of the gallery (--show)";
        return false;
    }
    // Autoplay ends a run only with a game count; games 0 means no limit.
    const bool autoplayEnds = !options.autoplay.empty() && options.games > 0;
    // Without a window nobody can close the game, so something must end the run. "--show list" is
    // exempt because run() prints the pages and returns before any frame; "--headless --show NAME"
    // still needs an end.
    if (options.headless && options.frames == 0 && options.control.empty() && !autoplayEnds &&
        options.show != "list") {
        error =
            "--headless runs until --frames N are done, the --control input ends or --autoplay has "
            "played its --games: give one of them";
        return false;
    }
    return true;
}

}  // namespace CxGameCommandLine
