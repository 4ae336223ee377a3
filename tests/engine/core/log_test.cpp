// The diagnostics line: silenced, and left out below the lowest level a program keeps.
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

// Everything `eng::log` writes while `body` runs, with logging switched on.
template <typename Body>
std::string captured(Body body) {
    const bool wasSilenced = eng::isLogSilenced();
    eng::setLogSilenced(false);
    testing::internal::CaptureStderr();
    body();
    std::string text = testing::internal::GetCapturedStderr();
    eng::setLogSilenced(wasSilenced);
    return text;
}

TEST(LogTest, LinesBelowTheLowestLevelAreLeftOut) {
    const eng::LogLevel before = eng::getLogLevel();
    eng::setLogLevel(eng::LogLevel::kWarning);
    const std::string text = captured([] {
        eng::log(eng::LogLevel::kDebug, "debug %d", 1);
        eng::log(eng::LogLevel::kInfo, "info %d", 2);
        eng::log(eng::LogLevel::kWarning, "warning %d", 3);
        eng::log(eng::LogLevel::kError, "error %d", 4);
    });
    eng::setLogLevel(before);
    EXPECT_EQ(text, "[maho warning] warning 3\n[maho error] error 4\n");
    EXPECT_EQ(captured([] { eng::log(eng::LogLevel::kDebug, "back"); }), "[maho debug] back\n");
}

TEST(LogTest, SilencedWritesNothingAtAnyLevel) {
    const bool wasSilenced = eng::isLogSilenced();
    eng::setLogSilenced(true);
    testing::internal::CaptureStderr();
    eng::log(eng::LogLevel::kError, "hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    eng::setLogSilenced(wasSilenced);
}

}  // namespace
