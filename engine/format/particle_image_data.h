// The texture image embedded in a particle file: base64 text of a PNG, plain or compressed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// The largest image the decoder produces (bytes after decompression): a file cannot make it
/// allocate without bound.
inline constexpr size_t kMaxParticleImageBytes = 16u << 20;

/// The image file bytes of a particle file's "textureImageData": base64 of a PNG, or of a PNG
/// compressed with gzip (or zlib). Text that is not base64 is taken as the bytes themselves (a
/// property list's data element arrives decoded). Empty when it cannot be decoded or would be
/// larger than kMaxParticleImageBytes.
std::string decodeParticleImageData(std::string_view text);

}  // namespace eng
