// Textures on SDL's renderer.
#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"

namespace eng {

Texture::Texture() = default;

Texture::~Texture() {
    destroy();
}

void Texture::destroy() {
    if (device_) device_->unregisterTexture(this);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    device_ = nullptr;
}

bool Texture::initWithImage(const Image* image) {
    if (!image || image->getWidth() <= 0) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight(),
                        image->hasPremultipliedAlpha());
}

bool Texture::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    RenderDevice* device = RenderDevice::current();
    if (!device || !rgba || width <= 0 || height <= 0) return false;
    destroy();
    // The pixels go up in their own byte order: the OpenGL renderers take it as it is, so no
    // converted copy of a large sheet is held while it uploads (others convert inside SDL).
    texture_ = SDL_CreateTexture(device->getRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                 width, height);
    if (!texture_) {
        log(LogLevel::kWarning, "texture %dx%d not created: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_UpdateTexture(texture_, nullptr, rgba, width * 4);
    device_ = device;
    device_->registerTexture(this);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    target_ = false;
    setFilter(filter_);
    return true;
}

bool Texture::initAsRenderTarget(int width, int height) {
    RenderDevice* device = RenderDevice::current();
    if (!device || width <= 0 || height <= 0) return false;
    destroy();
    texture_ = SDL_CreateTexture(device->getRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
    if (!texture_) {
        log(LogLevel::kWarning, "render target %dx%d not created: %s", width, height, SDL_GetError());
        return false;
    }
    device_ = device;
    device_->registerTexture(this);
    width_ = width;
    height_ = height;
    // Drawing straight-alpha pictures onto a transparent target leaves premultiplied colour.
    premultiplied_ = true;
    target_ = true;
    setFilter(filter_);
    device_->clearTexture(this, Color4B::TRANSPARENT_BLACK);
    return true;
}

void Texture::setFilter(Filter filter) {
    filter_ = filter;
    if (texture_)
        SDL_SetTextureScaleMode(texture_,
                                filter == Filter::kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace eng
