// Sprite batches.
#include "engine/sprite/sprite_batch_node.h"

#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(std::string_view filename, size_t capacity) {
    // A null texture from the cache needs no check here, since createWithTexture answers it with
    // null.
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return nullptr;
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture* texture, size_t capacity) {
    texture_ = texture;
    // The texture must not be null: createWithTexture checks that beforehand. This reference is
    // given back in the destructor.
    texture_->retain();
    capacity_ = capacity;
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

}  // namespace eng
