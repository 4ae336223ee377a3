// Finding the resource folder.
#include "game/app/launch/game_resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"

namespace CxGameResources {
namespace {

// Closes every error text of this file; it carries no newline, since run() adds one.
constexpr const char* kHowToBuild =
    "build them with 'cmake --build build' (./play builds and starts the game), or name the folder with "
    "--resources DIR or MAHO_RESOURCES";

// The marker's name is appended straight to a folder, so the slash is needed. An empty folder
// stays empty rather than becoming "/", the root.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

// Relative names count from the current directory: "../res" in /opt/bin becomes "/opt/res/". When
// that cannot be worked out, the name is used as given.
std::string fullFolder(const std::string& folder) {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(folder, failed);
    return withSlash(failed ? folder : full.lexically_normal().string());
}

// With an error code, exists() reports a folder it may not look into as false instead of throwing.
bool holdsMarker(const std::string& folder) {
    std::error_code failed;
    return std::filesystem::exists(folder + kMarkerFile, failed);
}

// The configuration of a folder reads as a dict (quietly: the caller words the failure).
bool readable(const std::string& folder) {
    std::string text;
    if (!eng::FileUtils::getInstance()->getContents(folder + kMarkerFile, &text)) return false;
    // Puts back the earlier state rather than false, so a caller that had already silenced the log
    // keeps it silent.
    const bool wasSilenced = eng::isLogSilenced();
    eng::setLogSilenced(true);
    // An empty dict counts as damaged too, as does text that yields no entries.
    const bool isDict = !eng::readPlistString(text).empty();
    eng::setLogSilenced(wasSilenced);
    return isDict;
}

// Tells a missing marker from a damaged one, and sets `root` only when both tests pass.
bool accept(const std::string& folder, const std::string& origin, std::string& root, std::string& error) {
    if (!holdsMarker(folder)) {
        error = "no game resources in " + folder + " (" + origin + "): " + kMarkerFile + " is missing; " +
                kHowToBuild;
        return false;
    }
    if (!readable(folder)) {
        error = "the game resources in " + folder + " (" + origin + ") cannot be read: " + kMarkerFile +
                " is unreadable or damaged; " + kHowToBuild;
        return false;
    }
    root = folder;
    return true;
}

}  // namespace

// The first source that is set decides. A bad --resources or MAHO_RESOURCES is an error and never
// falls through to the next source, so a mistyped folder is reported instead of replaced.
bool locate(const std::string& given, std::string& root, std::string& error) {
    if (!given.empty()) return accept(fullFolder(given), "--resources", root, error);
    // A variable that is set but empty counts as not set.
    if (const char* environment = std::getenv("MAHO_RESOURCES"); environment && *environment)
        return accept(fullFolder(environment), "MAHO_RESOURCES", root, error);
    const std::vector<std::string> candidates = eng::FileUtils::getResourceRootCandidates();
    for (const std::string& candidate : candidates) {
        // The first candidate with a marker is final: if its marker is damaged, the search fails
        // without trying later folders.
        if (holdsMarker(candidate)) return accept(candidate, "beside the program", root, error);
    }
    std::string looked;
    for (const std::string& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate;
    error = "no game resources found (looked for " + std::string(kMarkerFile) + " in " +
            (looked.empty() ? std::string("no folder: the program's own folder is unknown") : looked) +
            "); " + kHowToBuild;
    return false;
}

}  // namespace CxGameResources
