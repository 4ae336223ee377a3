// Sharp sampling of a cached texture.
#include "game/app/helper_texture.h"

#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace CxHelper {

bool setAliasTexParameters(const std::string& key) {
    eng::Texture* texture = eng::TextureCache::getInstance()->getTextureForKey(key);
    if (!texture) return false;
    texture->setAliasTexParameters();
    return true;
}

}  // namespace CxHelper
