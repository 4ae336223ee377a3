// Whole-screen captures: the frame drawn next, read once drawing is done, to an image or a file.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "engine/core/ref.h"

namespace eng {
class Image;
}

namespace ccx {

/// Captures what the window shows. A capture is asynchronous: it is pending from `captureScreen`
/// until the next frame has been drawn, and is read as the last work of that frame. The state of
/// the capture is process-wide; everything runs on the main thread.
class CCxScreenShot : public eng::Ref {
  public:
    /// Gets whether the capture worked and the frame (autoreleased: the callback retains it to
    /// keep it; none on failure).
    using Callback = std::function<void(bool succeeded, eng::Image* image)>;

    /// The instance held in `m_pThisGlobal`, created on first use.
    static CCxScreenShot* ref();
    /// Releases the instance held in `m_pThisGlobal`, if any, and clears it.
    static void destroy();

    /// A new screenshot name: "cx_game_ss" + the time of day in tenths of a second within a cycle
    /// of 10 000 000 seconds as eight digits + ".png".
    static std::string getFileName();
    /// The name for a time of day of `seconds` and `microseconds`.
    static std::string getFileName(std::time_t seconds, long microseconds);
    /// Captures the next frame into a file of the writable folder named by `getFileName`; a
    /// capture that fails only logs "Capture screen failed.".
    static void save();
    /// Captures the frame drawn next and delivers it to `callback`. While a capture is pending a
    /// second request is ignored (its callback is never called). A director reset drops a
    /// pending capture with the rest of the scheduled work.
    static void captureScreen(Callback callback);
    /// The capture itself, for the moment a frame has been drawn: reads the frame and calls
    /// `callback`. A capture asked for while another is being read reports failure.
    static void onCaptureScreen(const Callback& callback);
    /// A capture waits for its frame.
    static bool isCapturePending();

    /// Keys do nothing here.
    void addEventKeyboard() {}

    bool init() { return true; }

  private:
    static CCxScreenShot* m_pThisGlobal;
};

}  // namespace ccx
