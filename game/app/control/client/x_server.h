// An Xvfb server of the caller's own, and X11 tools (xdotool, xwd) run on its display.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

/// A virtual X server started for one test or benchmark: it picks a free display number itself
/// (-displayfd), so runs side by side never meet; stopped with the object.
class CxXServer {
  public:
    CxXServer() = default;
    ~CxXServer();
    CxXServer(const CxXServer&) = delete;
    CxXServer& operator=(const CxXServer&) = delete;

    /// Starts Xvfb with one screen of `width` x `height` at 24 bits; false (with the reason in
    /// `error`) when Xvfb is missing or did not come up.
    bool start(int width, int height, std::string& error);
    void stop();
    /// ":N" once started.
    const std::string& display() const { return display_; }

    struct Run {
        int status = -1;  ///< exit status, 128 + a signal, or -1 when it could not run
        std::string out;  ///< its standard output
    };
    /// Runs a program found on PATH with DISPLAY set to this server, and waits for it (one that
    /// takes longer than 30 s is killed).
    Run run(const std::vector<std::string>& command) const;

  private:
    pid_t pid_ = -1;
    std::string display_;
};
