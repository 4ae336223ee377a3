// Pictures decoded ahead on a worker thread while the main thread does something else (the start
// of the GL driver), for the texture cache to take instead of decoding them itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::ImagePrefetch {

/// A colour PNG decoded ahead: 8-bit RGBA rows from the top.
struct Picture {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
};

/// Starts decoding the files at these full paths, in this order, on one worker thread. Only
/// colour PNGs whose header claims at most 8192 x 8192 pixels are decoded ahead; any other file,
/// a missing one or a damaged one is left to the ordinary load, which reports it as before.
/// Ignored while an earlier start is still held.
void start(std::vector<std::string> fullPaths);

/// The picture decoded ahead for `fullPath`, waiting for the worker when it is still on it; none
/// when the path was not asked for, was taken already or could not be decoded ahead.
std::optional<Picture> take(const std::string& fullPath);

/// Waits for the worker and drops every picture not taken (call once they are no longer wanted).
void finish();

}  // namespace eng::ImagePrefetch
