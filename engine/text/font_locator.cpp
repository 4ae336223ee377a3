// Finds font files.
#include "engine/text/font_locator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/file_utils.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Turns a font name into a file path. A name with a font extension is looked up as a resource, and
// any other name is squashed (lower case, no spaces, dashes or underscores) and matched as a
// prefix against the installed fonts. Those are collected from the font folders on first use and
// kept for the life of the process, so fonts installed later are not seen. bestMatch picks among
// the matches by style and then by name length.
std::string squash(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '_') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isFontFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

std::vector<fs::path> fontFolders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    // A set, non-empty XDG_DATA_HOME replaces ~/.local/share, while ~/.fonts is added in either
    // case when HOME is set.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        folders.emplace_back(fs::path(dataHome) / "fonts");
    } else if (home && *home) {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
    }
    if (home && *home) folders.emplace_back(fs::path(home) / ".fonts");
    std::string dirs = "/usr/local/share:/usr/share";
    // A set variable replaces both default folders rather than adding to them.
    if (const char* dataDirs = std::getenv("XDG_DATA_DIRS"); dataDirs && *dataDirs) dirs = dataDirs;
    size_t start = 0;
    while (start <= dirs.size()) {
        // The end of the string counts as a last colon. "/a:/b" (5 characters) gives "/a" with
        // start moving to 3, then "/b" with start moving to 6, which ends the loop. Empty entries
        // add no folder.
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        if (colon > start) folders.emplace_back(fs::path(dirs.substr(start, colon - start)) / "fonts");
        start = colon + 1;
    }
    return folders;
}

// Every installed font file, by squashed file name (without extension), read once.
const std::multimap<std::string, std::string>& installedFonts() {
    static std::multimap<std::string, std::string> fonts;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const fs::path& folder : fontFolders()) {
            // The error-code overloads keep a missing or unreadable folder from throwing; it is
            // passed over.
            std::error_code ec;
            if (!fs::is_directory(folder, ec)) continue;
            for (fs::recursive_directory_iterator
                     it(folder, fs::directory_options::skip_permission_denied, ec),
                 end;
                 it != end; it.increment(ec)) {
                if (ec) break;
                if (it->is_regular_file(ec) && isFontFile(it->path())) {
                    // "DejaVuSans-Bold.ttf" is stored under "dejavusansbold". Files with equal
                    // keys are all kept, in the order of the folders.
                    fonts.emplace(squash(it->path().stem().string()), it->path().string());
                }
            }
        }
    });
    return fonts;
}

// Lower is better: the plain weights before the others.
int styleRank(const std::string& squashedName) {
    // Only the end of the name is tested, so "xmediumitalic" does not count as medium and falls
    // through to rank 3.
    if (squashedName.ends_with("medium")) return 0;
    if (squashedName.ends_with("regular")) return 1;
    if (squashedName.find("bold") == std::string::npos && squashedName.find("italic") == std::string::npos &&
        squashedName.find("light") == std::string::npos && squashedName.find("thin") == std::string::npos &&
        squashedName.find("black") == std::string::npos) {
        return 2;
    }
    return 3;
}

std::string bestMatch(const std::string& prefix) {
    const auto& fonts = installedFonts();
    std::string best;
    int bestRank = 100;
    size_t bestLength = 0;
    // Keys are sorted, so those sharing the prefix form one run that starts at lower_bound.
    for (auto it = fonts.lower_bound(prefix); it != fonts.end() && it->first.starts_with(prefix); ++it) {
        // For "mplus1", "mplus1medium" (rank 0, 12 characters) beats "mplus1regular" (rank 1) and
        // also "mplus1pmedium" (rank 0, 13 characters). On a full tie the first one found stays,
        // so user folders win over system ones.
        const int rank = it->first == prefix ? -1 : styleRank(it->first);
        // Prefer the exact name, then the plainest style, then the shortest (least decorated) name.
        if (rank < bestRank || (rank == bestRank && it->first.size() < bestLength)) {
            best = it->second;
            bestRank = rank;
            bestLength = it->first.size();
        }
    }
    return best;
}

}  // namespace

std::string findSystemFontFile(std::string_view family) {
    if (!family.empty()) return bestMatch(squash(family));
    for (const char* fallback : {"Mplus1-Medium", "MPLUS1p-Medium", "DejaVuSans"}) {
        if (std::string path = bestMatch(squash(fallback)); !path.empty()) return path;
    }
    // With none of the fallbacks installed, the first font in key order is used, whatever its
    // style.
    const auto& fonts = installedFonts();
    return fonts.empty() ? std::string() : fonts.begin()->second;
}

std::string findFontFile(std::string_view name) {
    // A name with a font extension does not fall back to the installed families: a missing
    // resource gives "".
    if (isFontFile(fs::path(std::string(name)))) {
        const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (!full.empty() && FileUtils::getInstance()->isFileExist(full)) return full;
        return "";
    }
    return findSystemFontFile(name);
}

}  // namespace eng
