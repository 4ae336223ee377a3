// Captures what `eng::log` writes while a test runs a step, even when the run silences logging.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace platform_test {

/// Logging is switched on and standard error captured from construction until `take()`.
class LogCapture {
  public:
    LogCapture() : wasSilenced_(eng::isLogSilenced()) {
        eng::setLogSilenced(false);
        testing::internal::CaptureStderr();
    }
    ~LogCapture() {
        if (!taken_) take();
    }
    std::string take() {
        taken_ = true;
        std::string text = testing::internal::GetCapturedStderr();
        eng::setLogSilenced(wasSilenced_);
        return text;
    }

  private:
    bool wasSilenced_;
    bool taken_ = false;
};

}  // namespace platform_test
