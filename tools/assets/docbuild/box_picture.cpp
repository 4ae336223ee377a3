// Box and row pictures: every koma composed at full size, then the whole picture scaled down
// once, so faded and full koma are filtered alike.
#include "tools/assets/docbuild/box_picture.h"

#include "tools/assets/common/koma_compose.h"

namespace assets {

namespace {
constexpr int kFace = 120;   // face width and height
constexpr int kPitch = 130;  // cell to cell
constexpr int kLift = 8;     // the body shows this much below the face
}  // namespace

bool drawPicture(const FrameSet& frames, const PicturePlan& plan, Image& out) {
    const int count = static_cast<int>(plan.koma.size());
    const int columns = plan.box ? 3 : count;
    const int rows = plan.box ? 3 : 1;
    Image full((columns - 1) * kPitch + kFace, (rows - 1) * kPitch + kFace + kLift);
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        const CxMahoKoma& koma = plan.koma[i];
        Image tile(kFace, kFace + kLift);
        complete = composeKoma(tile, frames, koma.tribe, koma.vocation, koma.grade, 0, 0.0f,
                               static_cast<float>(tile.height), 1.0f) &&
                   complete;
        const bool marked = (plan.marked >> i) & 1u;
        const int column = i % columns, row = i / columns;
        drawOver(full, tile, static_cast<float>(column * kPitch), static_cast<float>(row * kPitch), 1.0f,
                 {255, 255, 255, 255}, marked || !plan.box ? 1.0f : kFadedAlpha);
    }
    out = Image(static_cast<int>(full.width * kDocKomaScale + 0.5f),
                static_cast<int>(full.height * kDocKomaScale + 0.5f));
    drawOver(out, full, 0.0f, 0.0f, kDocKomaScale);
    return complete;
}

}  // namespace assets
