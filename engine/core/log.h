// The one diagnostics function of the program, and a switch that tests use to silence it.
#pragma once

namespace eng {

/// Severity of a diagnostic line.
enum class LogLevel { kDebug, kInfo, kWarning, kError };

/// Writes one printf-style diagnostic line to standard error, unless logging is silenced.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Silences (true) or restores (false) every diagnostic. The environment variable MAHO_QUIET=1
/// silences from the start, so test runs stay readable.
void setLogSilenced(bool silenced);
bool isLogSilenced();

/// With false, a warning or an error whose text was already written in this run is left out, so a
/// problem met again and again (a missing file asked for by every screen that shows it) is told
/// once. Programs for players set this; by default (true) every line is written.
void setLogRepeats(bool repeats);
bool getLogRepeats();

/// Lines below this level are left out (kDebug, the default, writes every line). A program sets
/// kWarning to keep its normal output to what needs attention.
void setLogLevel(LogLevel lowest);
LogLevel getLogLevel();

}  // namespace eng
