// Koma composition: sprite placement in the koma's y-up space, converted into the picture.
#include "tools/assets/common/koma_compose.h"

namespace assets {

// Builds frame names from word tables and indices, then draws the frames back to front onto a
// picture. A helper turns anchored, y-up positions into top-left, y-down ones and remembers
// whether a frame was absent. The words are parts of frame names, so their spelling must match the
// sheet.
const char* const kTribeWords[5] = {"green", "red", "purple", "yellow", "cyan"};
const char* const kVocationWords[4] = {"general", "warrior", "marchant", "farmer"};
const char* const kRearKeys[10] = {"field",   "check",  "ship", "cloth",     "expert",
                                   "pegasus", "spider", "vine", "patrician", "mirelta"};

namespace {

struct Placer {
    Image& dst;
    const FrameSet& frames;
    float x, bottom, scale;
    bool complete = true;

    // Puts a frame with its anchor point (ax, ay in 0..1, y up) at (px, py) of the koma's space.
    void put(const std::string& name, float px, float py, float ax, float ay, Rgba tint, float alpha) {
        const auto it = frames.find(name);
        if (it == frames.end()) {
            complete = false;
            return;
        }
        const Image& img = it->second;
        const float left = px - ax * img.width;
        // With bottom 200 and scale 1, a 40 x 40 frame centred at (60, 50) has left 40 and top 70,
        // so it is drawn at (x + 40, 130).
        const float top = py + (1.0f - ay) * img.height;  // y up: the top edge
        drawOver(dst, img, x + left * scale, bottom - top * scale, scale, tint, alpha);
    }
};

}  // namespace

bool composeKoma(Image& dst, const FrameSet& frames, int tribe, int vocation, int grade, int rearIndex,
                 float x, float bottom, float scale) {
    Placer p{dst, frames, x, bottom, scale};
    const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    p.put("koma_side_base.png", 0, 8, 0, 0, {232, 232, 232, 255}, 1.0f);
    // 255 means "none" for tribe, vocation and grade. Other indices wrap by remainder and must not
    // be negative.
    if (tribe == 255) {
        p.put(std::string("koma_rear_base_") + kRearKeys[rearIndex % 10] + ".png", 0, 0, 0, 0, white, 1.0f);
    } else {
        const std::string t = kTribeWords[tribe % 5];
        p.put("koma_tribe_" + t + "_inner.png", 0, 0, 0, 0, white, 1.0f);
        if (vocation != 255)
            p.put(std::string("koma_voc_") + kVocationWords[vocation % 4] + ".png", 60, 50, 0.5f, 0.5f, black,
                  1.0f);
        p.put("koma_tribe_" + t + "_base.png", 0, 0, 0, 0, white, 1.0f);
        // Grades 0 to 8 select frames 1 to 9, and 9 wraps to 1. The black tint keeps only the
        // frame's alpha shape.
        if (grade != 255)
            p.put("koma_grade_" + std::to_string(grade % 9 + 1) + ".png", 22, 24, 0.5f, 0.5f, black, 1.0f);
        p.put("koma_hollow.png", 0, 0, 0, 0, white, 88.0f / 255.0f);
    }
    return p.complete;
}

}  // namespace assets
