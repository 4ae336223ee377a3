// Colour PNGs decoded by libpng straight into RGBA pixels, without an intermediate surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::PngDecode {

/// What a direct decode gave.
enum class Result {
    kDecoded,
    kNotHandled,  ///< a grey or palette picture: the caller decodes it another way
    kFailed,      ///< damaged or truncated data
};

/// Decodes an RGB or RGBA PNG (8 or 16 bits, interlaced or not, with or without a transparent
/// colour) into `pixels` as 8-bit RGBA rows from the top, `width` x 4 bytes each: 16-bit samples
/// keep their high byte, a missing alpha is opaque and the transparent colour has alpha 0.
/// `hasAlpha` tells whether the file had an alpha channel or a transparent colour. The header's
/// size must have been checked by the caller. Nothing is kept from a failed decode.
Result decode(const uint8_t* data, size_t length, std::vector<uint8_t>& pixels, int& width, int& height,
              bool& hasAlpha);

}  // namespace eng::PngDecode
