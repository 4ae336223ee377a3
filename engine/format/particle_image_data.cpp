// The texture image embedded in a particle file.
#include "engine/format/particle_image_data.h"

#include <zlib.h>

#include "engine/core/base64.h"

namespace eng {
namespace {

bool isCompressed(std::string_view bytes) {
    if (bytes.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0x1f && b1 == 0x8b) return true;  // gzip
    // zlib: deflate method, and the header's check bits.
    return (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
}

// Inflates gzip or zlib data; empty on any error or when the output outgrows the limit.
std::string inflateBytes(std::string_view input) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return {};  // 32: detect gzip or zlib
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof(chunk) - stream.avail_out);
        if (out.size() > kMaxParticleImageBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // the input ended before the stream did
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::string();
}

}  // namespace

std::string decodeParticleImageData(std::string_view text) {
    std::string bytes;
    if (!base64Decode(text, &bytes)) bytes.assign(text);
    if (isCompressed(bytes)) bytes = inflateBytes(bytes);
    if (bytes.size() > kMaxParticleImageBytes) return {};
    return bytes;
}

}  // namespace eng
