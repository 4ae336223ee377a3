// The one diagnostics function of the program.
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

bool silencedFromEnvironment() {
    const char* quiet = std::getenv("MAHO_QUIET");
    return quiet != nullptr && std::strcmp(quiet, "1") == 0;
}

std::atomic<bool>& silencedFlag() {
    static std::atomic<bool> flag{silencedFromEnvironment()};
    return flag;
}

std::atomic<LogLevel>& lowestLevel() {
    static std::atomic<LogLevel> level{LogLevel::kDebug};
    return level;
}

}  // namespace

void setLogLevel(LogLevel lowest) {
    lowestLevel() = lowest;
}
LogLevel getLogLevel() {
    return lowestLevel();
}

void setLogSilenced(bool silenced) { silencedFlag() = silenced; }
bool isLogSilenced() { return silencedFlag(); }

void log(LogLevel level, const char* format, ...) {
    if (silencedFlag() || level < lowestLevel()) return;
    static const char* const kNames[] = {"debug", "info", "warning", "error"};
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "[maho %s] %s\n", kNames[static_cast<int>(level)], line);
}

}  // namespace eng
