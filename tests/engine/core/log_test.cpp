// The diagnostics line: silenced, left out below the lowest level a program keeps, and told once
// when a program leaves repeats out.
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

// Everything `eng::log` writes while `body` runs, with logging switched on.
template <typename Body>
std::string captured(Body body) {
    // Remembers whether logging was silenced and puts that state back once the body has run, so
    // the body can be checked in a silenced program without leaving logging on for later tests.
    const bool wasSilenced = eng::isLogSilenced();
    eng::setLogSilenced(false);
    testing::internal::CaptureStderr();
    body();
    // Reading the text also ends the capture. gtest allows one stderr capture at a time, so a body
    // must not call captured itself.
    std::string text = testing::internal::GetCapturedStderr();
    eng::setLogSilenced(wasSilenced);
    return text;
}

TEST(LogTest, LinesBelowTheLowestLevelAreLeftOut) {
    const eng::LogLevel before = eng::getLogLevel();
    // The level is the lowest one still written: kWarning drops debug and info but keeps the
    // warning itself.
    eng::setLogLevel(eng::LogLevel::kWarning);
    const std::string text = captured([] {
        eng::log(eng::LogLevel::kDebug, "debug %d", 1);
        eng::log(eng::LogLevel::kInfo, "info %d", 2);
        eng::log(eng::LogLevel::kWarning, "warning %d", 3);
        eng::log(eng::LogLevel::kError, "error %d", 4);
    });
    // Put back before the last expectation, which needs debug lines to be written again.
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

TEST(LogTest, WithoutRepeatsAWarningOrErrorIsToldOnce) {
    eng::setLogRepeats(false);
    const std::string text = captured([] {
        for (int i = 0; i < 3; ++i) {
            eng::log(eng::LogLevel::kWarning, "picture %s not found", "a.png");
            eng::log(eng::LogLevel::kError, "cannot parse %s", "b.xml");
            // Repeats are judged by the finished text, not the format string. Pass 0 writes a.png
            // once, pass 1 writes c.png as a new line, and pass 2 adds no warning. The debug line
            // comes out on all three passes.
            eng::log(eng::LogLevel::kWarning, "picture %s not found", i == 1 ? "c.png" : "a.png");
            eng::log(eng::LogLevel::kDebug, "frame %d", 7);
        }
    });
    eng::setLogRepeats(true);
    EXPECT_EQ(
        text,
        "[maho warning] picture a.png not found\n[maho error] cannot parse b.xml\n[maho debug] frame 7\n"
        "[maho warning] picture c.png not found\n[maho debug] frame 7\n[maho debug] frame 7\n");
    // With repeats (the default) every line is written.
    EXPECT_EQ(captured([] {
                  eng::log(eng::LogLevel::kWarning, "twice");
                  eng::log(eng::LogLevel::kWarning, "twice");
              }),
              "[maho warning] twice\n[maho warning] twice\n");
}

}  // namespace
