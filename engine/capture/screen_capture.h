// Screen capture: steps that run once a frame is drawn, and captures of that frame to an image or a file.
#pragma once

#include <functional>
#include <limits>
#include <string>

namespace eng {

class Image;

/// Work for the moment between drawing a frame and showing it: the whole frame is in the
/// renderer's target, so its pixels can be read. Built on the director's after-draw event
/// (Director::EVENT_AFTER_DRAW), which any listener can also use directly.
class AfterDrawSteps {
  public:
    /// The order of a step that runs after every other step of its frame.
    static constexpr float kLast = std::numeric_limits<float>::max();

    /// Runs `step` once, after the next frame has been drawn. The steps of a frame run in
    /// ascending order (equal orders in the order added); a step added while steps run waits
    /// for the next frame. Nothing runs while no frame is drawn (a stopped director); a director
    /// reset drops the steps still waiting, as it drops all scheduled work.
    static void runAfterNextDraw(std::function<void()> step, float order = 0.0f);
    /// Steps waiting for a frame.
    static size_t getPendingCount();
};

namespace utils {

/// Called with whether the capture worked and the frame's pixels (autoreleased: retain to keep;
/// none on failure).
using CaptureImageCallback = std::function<void(bool succeeded, Image* image)>;
/// Called with whether the file was written and its full path.
using CaptureFileCallback = std::function<void(bool succeeded, const std::string& path)>;

/// Captures the frame drawn next, as the window shows it (rows from the top, the frame's pixel
/// size, letterbox included), as the last step of that frame. Without a view that draws (no
/// renderer), the callback reports failure after the next frame.
void captureScreen(CaptureImageCallback afterCaptured);
/// Captures the frame drawn next into a PNG file without alpha. A relative name is put in the
/// writable folder; an absolute one is used as it is (its folder must exist).
void captureScreen(CaptureFileCallback afterCaptured, const std::string& filename);
/// The pixels of the frame just drawn, for use inside an after-draw step; none without a
/// renderer. Autoreleased.
Image* captureFrameNow();

}  // namespace utils
}  // namespace eng
