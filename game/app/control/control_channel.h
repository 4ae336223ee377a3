// The control channel: a test, a script or a person plays the game through JSON command lines and
// reads one JSON answer line per command.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

/// Runs commands between frames, in order, and writes each answer as one line. A command is a JSON
/// object with "cmd" naming an entry of the command table; an "id" in it comes back in the
/// answer. Answers are objects: {"ok": true, ...} or {"error": "..."}; a malformed or unknown
/// command is answered with an error and the channel goes on.
///
/// Commands that let time pass run frames themselves: headless, every frame is one frame interval
/// of simulated time, so answers repeat exactly; with a window, time is the clock's.
class CxControlChannel {
  public:
    using Answer = nlohmann::ordered_json;
    /// One command: reads its fields and answers.
    using Handler = std::function<Answer(const nlohmann::json& command, CxControlChannel& channel)>;

    /// Adds a command to the table of every channel (later code adds its own from its files, or
    /// while it sets up); false when the name is taken.
    static bool addCommand(const std::string& name, Handler handler);
    /// The commands of the table, by name.
    static std::vector<std::string> commandNames();

    explicit CxControlChannel(std::ostream& out);
    ~CxControlChannel();
    CxControlChannel(const CxControlChannel&) = delete;
    CxControlChannel& operator=(const CxControlChannel&) = delete;

    /// Runs one command line and writes its answer (blank lines are skipped).
    void executeLine(const std::string& line);
    /// Runs one parsed command and gives its answer.
    Answer execute(const nlohmann::json& command);

    // --- For the commands ---------------------------------------------------------------------
    /// Runs frames of the main loop (each one frame interval of simulated time when headless).
    void runFrames(int count);
    /// Lets `seconds` pass: that many frame intervals of frames when headless, else frames until
    /// the clock has moved on by that much. The frames run.
    int waitSeconds(double seconds);
    /// The frames that `seconds` of simulated time take (rounded, at least 0).
    int framesFor(double seconds) const;
    bool isHeadless() const;
    /// Seconds of simulated time since the run began (the frames drawn x the frame interval).
    double getTime() const;
    /// Asks the run to end after this command.
    void requestQuit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }
    /// A folder of the channel's own for scratch files (removed with the channel); "" when none
    /// can be made.
    const std::string& getScratchFolder();

    static Answer ok();
    static Answer error(const std::string& message);

  private:
    std::ostream& out_;
    std::string scratch_;
    bool quitRequested_ = false;
};
