// Length maths and path resolution of the document viewer.
#include "framework/doc/common/doc_utility.h"

#include <vector>

#include "engine/core/file_utils.h"

namespace ccx::DocCommon {

// Turns document lengths into numbers and document links into full paths. As an offset, auto is 0
// and 50 percent of a reference of 300 is 150; as an extent, auto fills the space left. Links
// enter through resolveUrl, which passes relative ones to Utility::getFullPath, and foldSteps then
// tidies the joined path. No state is kept between calls.
float getPosWithType(const Length& length, float reference) {
    switch (length.type) {
        case Length::kPixels:
            return length.value;
        case Length::kPercent:
            return length.value * reference / 100.0f;
        default:
            return 0.0f;
    }
}

// Auto gives 260 for 300 available and 40 used, and goes negative when used exceeds available. A
// percentage ignores used.
float getLengthWithType(const Length& length, float available, float used) {
    switch (length.type) {
        case Length::kPixels:
            return length.value;
        case Length::kPercent:
            return length.value * available / 100.0f;
        default:
            return available - used;
    }
}

bool isBMFontFileExtension(std::string_view path) {
    return eng::FileUtils::getFileExtension(path) == ".fnt";
}

namespace {

// Folds "." and ".." steps of a "/"-separated path; ".." that would climb above a relative
// path's start is kept, so "../x" stays "../x".
std::string foldSteps(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    size_t i = 0;
    // The bound includes the end of the path, so an empty path or a trailing slash yields one last
    // empty step, which is dropped below.
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(i, slash - i);
        if (part == "..") {
            // "a/../../x" pushes "a", pops it, keeps the second ".." and ends as "../x". In an
            // absolute path a surplus ".." is dropped, so "/../x" becomes "/x".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = slash + 1;
    }
    std::string folded = absolute ? "/" : "";
    for (size_t p = 0; p < parts.size(); ++p) {
        if (p) folded += '/';
        folded += parts[p];
    }
    return folded;
}

}  // namespace

std::string Utility::getFullPath(std::string_view basePath, std::string_view relativePath) {
    if (eng::FileUtils::isAbsolutePath(relativePath)) return foldSteps(relativePath);
    const size_t slash = basePath.rfind('/');
    std::string joined =
        slash == std::string_view::npos ? std::string() : std::string(basePath.substr(0, slash + 1));
    joined += relativePath;
    return foldSteps(joined);
}

bool isUrlWithScheme(std::string_view url) {
    return url.find(':') != std::string_view::npos;
}

void splitUrl(std::string_view url, std::string* path, std::string* section) {
    const size_t hash = url.find('#');
    // Without a "#", hash is npos and substr takes the whole URL. The url view must not point into
    // *path, which is overwritten before the section is read.
    if (path) *path = std::string(url.substr(0, hash));
    if (section)
        *section = hash == std::string_view::npos ? std::string() : std::string(url.substr(hash + 1));
}

std::string resolveUrl(std::string_view url, std::string_view documentPath) {
    if (isUrlWithScheme(url)) return std::string(url);
    // Tested before the join, which would drop the document's file name and turn "#top" in
    // "doc/x.html" into "doc/#top".
    if (!url.empty() && url.front() == '#') return std::string(documentPath) + std::string(url);
    return Utility::getFullPath(documentPath, url);
}

}  // namespace ccx::DocCommon
