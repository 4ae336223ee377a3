// Engine nodes of documents: scaling to a size, background images and animations.
#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "framework/doc/common/doc_builder.h"
#include "framework/doc/common/style.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace ccx::DocCommon {

/// Scales a node so that it shows at size (x by size.w / content.w, y by size.h / content.h);
/// nothing when its content size is not positive in both dimensions.
void setScaleWithSize(eng::Node* node, const eng::Size& size);

/// A block's background over rect: a nine-slice stretched to it (`scale9`), a sprite scaled to it
/// (`fill`) or at its natural size (`fixed`), centred on it and tinted by the blend colour. None
/// for an empty source, a missing frame or a rectangle without positive width and height.
eng::Node* createBgImage(const Style::Img& img, const eng::Rect& rect);

/// Runs the frames on the sprite, each for its delay, restoring the first frame at the end of a
/// round and repeating (as good as) forever. Frames whose sprite frame is missing are left out;
/// nothing runs without frames.
void runDocAnimation(eng::Sprite* sprite, const std::vector<DocAnimFrame>& frames);

}  // namespace ccx::DocCommon
