// The dark swaying frame with the rising motes, drawn over the title, award and match screens.
#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

namespace eng {
class Sprite;
}  // namespace eng

/// A layer of the black frame "gu_back01_frame.png" stretched over the window (opacity 192) and
/// the background particles in front of it; opacity cascades through all of it.
class CxUiOverDecor : public eng::Layer {
  public:
    static constexpr const char* kFrame = "gu_back01_frame.png";
    static constexpr uint8_t kFrameOpacity = 192;
    /// The transparent centre of the frame's picture (pixels, y down, with a transparent pixel
    /// beyond each edge): left out when drawing, as nothing there changes what lies beneath.
    static constexpr eng::Rect kFrameOpening{29, 53, 102, 150};
    enum Z : int { kZFrame = 0, kZParticles = 1 };
    /// The tag of the sway on the frame (a new sway replaces it).
    static constexpr int kSwayActionTag = 0x5A5A;

    static CxUiOverDecor* create();
    bool init() override;

    /// The frame's opacity starts at `startOpacity`, then for ever: to `opacityA` over `duration`,
    /// to `opacityB` over `duration`, each eased sine in and out.
    void runActionSwayFrame(uint8_t startOpacity, float duration, uint8_t opacityA, uint8_t opacityB);

    eng::Sprite* getFrame() const { return frame_; }
    eng::Node* getParticles() const { return particles_; }

  private:
    eng::Sprite* frame_ = nullptr;    // a child
    eng::Node* particles_ = nullptr;  // a child
};
