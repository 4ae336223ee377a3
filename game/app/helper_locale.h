// Which language the device speaks, and the localised asset paths that follow from it.
#pragma once

#include <string>

namespace CxHelper {

/// True when the engine reports the device language as Japanese (the only language with assets
/// of its own).
bool isJapanese();

/// On a Japanese device, the path with "-ja" before the last dot of the whole text (so a fragment
/// after the file name stays in place: "a/b.html#p2" gives "a/b-ja.html#p2"), or at its end when
/// there is no dot; otherwise the path unchanged.
std::string getLocalized(const std::string& path);

/// On a Japanese device, the path with a "ja" folder level in front of its file name; otherwise
/// the path unchanged.
std::string getLocalizedFolder(const std::string& path);

}  // namespace CxHelper
