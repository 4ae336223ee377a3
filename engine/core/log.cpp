// The one diagnostics function of the program.
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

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

std::atomic<bool>& repeatsFlag() {
    static std::atomic<bool> flag{true};
    return flag;
}

// The warnings and errors written so far, while repeats are left out. Bounded, so that a run
// that meets endless different problems stops remembering (and writes the new ones as they come).
constexpr size_t kMaxRemembered = 4096;

// True when the line may be written: it is new, or repeats are allowed (then nothing is kept).
bool isFirstTime(LogLevel level, const char* line) {
    if (repeatsFlag() || level < LogLevel::kWarning) return true;
    static std::mutex mutex;
    static std::unordered_set<std::string> written;
    std::lock_guard<std::mutex> lock(mutex);
    if (written.count(line)) return false;
    if (written.size() < kMaxRemembered) written.insert(line);
    return true;
}

}  // namespace

void setLogLevel(LogLevel lowest) {
    lowestLevel() = lowest;
}
LogLevel getLogLevel() {
    return lowestLevel();
}

void setLogRepeats(bool repeats) {
    repeatsFlag() = repeats;
}
bool getLogRepeats() {
    return repeatsFlag();
}

void setLogSilenced(bool silenced) {
    silencedFlag() = silenced;
}
bool isLogSilenced() {
    return silencedFlag();
}

void log(LogLevel level, const char* format, ...) {
    if (silencedFlag() || level < lowestLevel()) return;
    static const char* const kNames[] = {"debug", "info", "warning", "error"};
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (!isFirstTime(level, line)) return;
    std::fprintf(stderr, "[maho %s] %s\n", kNames[static_cast<int>(level)], line);
}

}  // namespace eng
