// The share picture: capturing a band of a node and saving it beside the platform.
#include "framework/app/share/share_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/atomic_file.h"
#include "engine/core/ref.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/sprite/sprite.h"
#include "framework/storage/file_utils.h"

namespace ccx {

eng::Rect CCxSharePicture::clipBand(const eng::Rect& band, const eng::Size& size) {
    const float left = std::max(band.getMinX(), 0.0f);
    const float right = std::min(band.getMaxX(), size.width);
    const float bottom = std::max(band.getMinY(), 0.0f);
    const float top = std::min(band.getMaxY(), size.height);
    if (right <= left || top <= bottom) return eng::Rect();
    return eng::Rect(left, bottom, right - left, top - bottom);
}

eng::Image* CCxSharePicture::captureBand(eng::Node* node, const eng::Rect& band, float width) {
    if (!node || !(width > 0.0f)) return nullptr;
    eng::Image* whole = eng::utils::captureNode(node, 1.0f);
    if (!whole) return nullptr;
    const float imageHeight = static_cast<float>(whole->getHeight());
    const eng::Rect part = clipBand(band, eng::Size(static_cast<float>(whole->getWidth()), imageHeight));
    if (part.size.width <= 0.0f || part.size.height <= 0.0f) return nullptr;

    auto* texture = new eng::Texture();
    if (!texture->initWithImage(whole)) {
        texture->release();
        return nullptr;
    }
    texture->setAntiAliasTexParameters();
    // Texture rows run from the top: the band's top edge is that many rows down.
    const eng::Rect textureRect(part.getMinX(), imageHeight - part.getMaxY(), part.size.width,
                                part.size.height);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, textureRect);
    texture->release();  // the sprite holds it now
    if (!sprite) return nullptr;
    const float scale = width / part.size.width;
    sprite->setContentSize(eng::Size(width, part.size.height * scale));
    sprite->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    return eng::utils::captureNode(sprite, 1.0f);
}

std::string CCxSharePicture::getPath(const std::string& folder) {
    if (folder.empty()) return std::string();
    // One separator whatever the folder ends with; the root stays "/".
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    return CCxFileUtils::appendPath(trimmed, kFileName, false);
}

std::string CCxSharePicture::save(const eng::Image* image, const std::string& folder) {
    if (!image || image->getDataLen() == 0) return std::string();
    const std::string path = getPath(folder);
    if (path.empty()) return std::string();
    // The picture sits in the platform's cache folder, which other programs can write into, and
    // nobody links it there on purpose: a link in its place is replaced itself, so that a planted
    // link can never steer the picture over another file (the save file, say). Files the player
    // may keep elsewhere on purpose follow their links instead.
    const bool saved = eng::writeFileAtomically(
        path, [image](const std::string& temporary) { return image->saveToFile(temporary, true); },
        eng::LinkRule::kReplaceLink);
    return saved ? path : std::string();
}

}  // namespace ccx
