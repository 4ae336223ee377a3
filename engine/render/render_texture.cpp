// Render-to-image.
#include "engine/render/render_texture.h"

#include <cmath>

#include "engine/base/render_queue.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/sprite/sprite.h"

namespace eng {
namespace {

// Node space (y up, design units) to the pixels of a target of `pixelHeight` rows (y down).
AffineTransform targetTransform(float scale, float pixelHeight) {
    // Maps (x, y) to (x * scale, pixelHeight - y * scale). With scale 2 and 200 rows, y = 0 lands
    // on row 200, the bottom edge, and y = 100 on row 0.
    return {scale, 0.0f, 0.0f, -scale, 0.0f, pixelHeight};
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, float scale) {
    return createAutoreleased<RenderTexture>(width, height, scale);
}

// A failure may come after the texture is allocated; the destructor then releases it.
bool RenderTexture::init(int width, int height, float scale) {
    if (width <= 0 || height <= 0 || scale <= 0.0f) return false;
    scale_ = scale;
    texture_ = new Texture();
    // Rounded up so a fractional size is still covered: 101 units at scale 1.5 need 151.5 pixels
    // and get 152.
    const int pw = static_cast<int>(std::ceil(width * scale)),
              ph = static_cast<int>(std::ceil(height * scale));
    if (!texture_->initAsRenderTarget(pw, ph)) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // The sprite is sized in design units, not pixels: 100 units at scale 2 fill 200 pixels but
    // still show as 100.
    sprite_->setContentSize(getContentSize());
    sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    if (texture_) texture_->release();
}

void RenderTexture::clear(const Color4B& color) {
    if (RenderDevice* device = RenderDevice::current()) device->clearTexture(texture_, color);
}

// Collects the node's draws in a local queue and draws it at once. No clear colour is passed, so
// successive calls add up until clear() is called.
void RenderTexture::render(Node* node) {
    RenderDevice* device = RenderDevice::current();
    if (!device || !node) return;
    RenderQueue queue;
    const float ph = static_cast<float>(texture_->getPixelsHigh());
    queue.setTargetBounds(Rect(0.0f, 0.0f, static_cast<float>(texture_->getPixelsWide()), ph));
    // Starts from white and full opacity, so a parent's tint or fading is not applied here, unlike
    // in captureNode.
    node->visit(queue, targetTransform(scale_, ph), Color3B::WHITE, 255);
    device->renderToTexture(texture_, queue, nullptr);
}

Image* RenderTexture::newImage() const {
    RenderDevice* device = RenderDevice::current();
    if (!device) return nullptr;
    Image* image = device->readPixels(Rect(0.0f, 0.0f, static_cast<float>(texture_->getPixelsWide()),
                                           static_cast<float>(texture_->getPixelsHigh())),
                                      texture_);
    // The target holds premultiplied colour, while callers are promised straight alpha.
    if (image) image->unpremultiply();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool isRGB) const {
    Image* image = newImage();
    return image && image->saveToFile(path, isRGB);
}

namespace utils {

Image* captureNode(Node* node, float scale) {
    RenderDevice* device = RenderDevice::current();
    if (!device || !node || scale <= 0.0f) return nullptr;
    const Size size = node->getContentSize();
    const int pw = static_cast<int>(std::ceil(size.width * scale)),
              ph = static_cast<int>(std::ceil(size.height * scale));
    if (pw <= 0 || ph <= 0) return nullptr;
    // This local target must live until readPixels is done; its destructor frees the SDL texture
    // on each way out. It starts out transparent, so no clear colour is needed below.
    Texture target;
    if (!target.initAsRenderTarget(pw, ph)) return nullptr;
    RenderQueue queue;
    queue.setTargetBounds(Rect(0.0f, 0.0f, static_cast<float>(pw), static_cast<float>(ph)));
    const Node* parent = node->getParent();
    const Color3B color =
        parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : Color3B::WHITE;
    // The visit starts at this node, so what it would inherit from its parent is passed in by
    // hand, and only where the parent cascades it.
    const uint8_t opacity = parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
    node->visitWithTransform(queue, targetTransform(scale, static_cast<float>(ph)), color, opacity);
    device->renderToTexture(&target, queue, nullptr);
    Image* image =
        device->readPixels(Rect(0.0f, 0.0f, static_cast<float>(pw), static_cast<float>(ph)), &target);
    if (image) image->unpremultiply();
    return image;
}

}  // namespace utils

}  // namespace eng
