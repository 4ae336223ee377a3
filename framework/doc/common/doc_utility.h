// Length maths, file kinds and the resolution of paths and URLs relative to a document.
#pragma once

#include <string>
#include <string_view>

#include "framework/doc/common/doc_types.h"

namespace ccx::DocCommon {

/// A length as an offset: pixels as they are, percent of the reference, auto 0.
float getPosWithType(const Length& length, float reference);
/// A length as an extent: auto takes what is left (available - used), pixels as they are,
/// percent of the available extent.
float getLengthWithType(const Length& length, float available, float used);
/// Whether the file is a bitmap font: its extension (lower case, as the engine's file utilities
/// report it) is ".fnt".
bool isBMFontFileExtension(std::string_view path);

/// Path helpers of the document viewer.
class Utility {
  public:
    /// A relative path resolved against the folder of basePath ("doc/a/x.html" and "y.png" give
    /// "doc/a/y.png"); "." and ".." steps are folded away. An absolute relativePath is kept as it
    /// is. The engine keeps no file-name lookup dictionary, so the name is not translated further.
    static std::string getFullPath(std::string_view basePath, std::string_view relativePath);
};

/// A URL names something other than a document file when it contains ":" ("self://store",
/// "https://..."); such URLs are used unchanged.
bool isUrlWithScheme(std::string_view url);
/// Splits a URL at the first "#" into its path and its section name (either may be empty).
void splitUrl(std::string_view url, std::string* path, std::string* section);
/// A URL resolved against the document at documentPath: unchanged when it contains ":", the
/// document itself followed by the section when it is only "#section", otherwise relative to the
/// document's folder.
std::string resolveUrl(std::string_view url, std::string_view documentPath);

}  // namespace ccx::DocCommon
