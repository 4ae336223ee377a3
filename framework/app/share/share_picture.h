// The share picture: a band of a node scaled to a fixed width, and its file in the platform's folder.
#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace eng {
class Image;
class Node;
}  // namespace eng

namespace ccx {

/// The picture handed to the platform with a shared message. One file, replaced by every share.
class CCxSharePicture {
  public:
    /// The file name of the share picture in the platform's folder.
    static constexpr char kFileName[] = "tarnwick_solvenir_ss.png";
    /// The width of the picture in design units (one pixel each).
    static constexpr float kWidth = 480.0f;

    /// Renders `node` (a scene gives the whole window) at one pixel per design unit, cuts out
    /// `band` (design units, y up, from the node's lower-left corner) and scales it to `width`
    /// keeping its aspect ratio, with smooth filtering. A band reaching past the node is cut to
    /// the node first (nothing outside it exists to show), so the picture then is shorter.
    /// Autoreleased; none without a render device, for an empty band or a band outside the node.
    static eng::Image* captureBand(eng::Node* node, const eng::Rect& band, float width = kWidth);
    /// The part of `band` inside a node of `size`; empty when they do not overlap.
    static eng::Rect clipBand(const eng::Rect& band, const eng::Size& size);

    /// The picture's full path in `folder`: the folder, exactly one "/", the file name. "" for
    /// an empty folder.
    static std::string getPath(const std::string& folder);
    /// Saves `image` as a PNG without alpha at `getPath(folder)`, atomically (a temporary file
    /// renamed over the old picture, which stays as it was when anything fails; a symbolic link
    /// in the picture's place is replaced, never written through). The full path,
    /// or "" when there is no image or folder or the picture was not saved.
    static std::string save(const eng::Image* image, const std::string& folder);
};

}  // namespace ccx
