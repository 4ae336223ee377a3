// Decoding checks for each kind of built asset file.
#pragma once

#include <map>
#include <set>
#include <string>

namespace assets {

/// The frames of every sprite sheet that decoded, by frame name, with the sheet that holds each.
using FrameIndex = std::map<std::string, std::string>;

/// Checks that the file decodes as what its name says: a PNG, a plist (sheet, particle, string table,
/// engine configuration), a BMFont .fnt with its pages, an MP3, an outline font, or a non-empty document.
/// Returns an empty string when it does, else the reason. A sheet's frames are added to frames.
std::string checkAssetFile(const std::string& resourcesDir, const std::string& name, FrameIndex& frames);

/// True for the file kinds checkAssetFile knows how to decode.
bool isCheckedKind(const std::string& name);

}  // namespace assets
