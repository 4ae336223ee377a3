// Sprite batches: a node whose children are sprites of one texture.
#pragma once

#include <string_view>

#include "engine/scene/node.h"

namespace eng {

class Texture;

/// Groups sprites of one texture. The render queue already joins consecutive quads of one
/// texture into one draw call, so the children draw as ordinary children; the batch only keeps
/// the texture and the capacity hint.
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(std::string_view filename, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = 29);
    using Node::init;
    bool init(Texture* texture, size_t capacity);
    ~SpriteBatchNode() override;

    Texture* getTexture() const { return texture_; }
    size_t getCapacity() const { return capacity_; }

  private:
    Texture* texture_ = nullptr;  // retained
    size_t capacity_ = 0;
};

}  // namespace eng
