// Render-to-image: a texture that nodes are drawn into, and capturing a node or scene as an image.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace eng {

class Image;
class Sprite;
class Texture;

/// A node holding a render-target texture of width x height design units (times `scale`
/// pixels). Nodes drawn into it appear as they would on a screen of that size (their positions
/// from its lower-left corner); the node shows its texture through a sprite child.
class RenderTexture : public Node {
  public:
    static RenderTexture* create(int width, int height, float scale = 1.0f);
    using Node::init;
    bool init(int width, int height, float scale);
    ~RenderTexture() override;

    /// Clears the texture to a colour (immediately).
    void clear(const Color4B& color);
    /// Draws a node and its children into the texture (immediately), over what is there.
    void render(Node* node);
    /// The texture's pixels (straight alpha), autoreleased; none on failure.
    Image* newImage() const;
    /// Saves the texture as a PNG; without alpha when isRGB.
    bool saveToFile(const std::string& path, bool isRGB = true) const;
    Texture* getTexture() const { return texture_; }
    Sprite* getSprite() const { return sprite_; }

  private:
    Texture* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;    // a child
    float scale_ = 1.0f;
};

namespace utils {

/// Draws a node (ignoring its own position, rotation, scale and visibility, keeping its
/// children's) into an image of its content size times `scale`, with a transparent background.
/// A scene gives the whole design area. Autoreleased; none without a render device.
Image* captureNode(Node* node, float scale = 1.0f);

}  // namespace utils

}  // namespace eng
