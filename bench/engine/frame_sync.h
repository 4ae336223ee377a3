// Ends a timed frame: reading a pixel back makes the driver finish drawing the frame first.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/render/render_device.h"

namespace bench {

/// Waits until everything drawn so far is on the target, by reading its top-left pixel back;
/// gives that pixel (ARGB), so the read is not optimised away.
inline uint32_t finishFrame(eng::RenderDevice* device) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(device->getRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

}  // namespace bench
