// The device language and localised paths.
#include "game/app/helper_locale.h"

#include "engine/scene/application.h"
#include "framework/storage/file_utils.h"

namespace CxHelper {

// Picks Japanese variants of asset paths; the language is asked of the engine at each call, so
// nothing is remembered between calls and other languages get the path back untouched.
bool isJapanese() {
    return eng::Application::getCurrentLanguage() == eng::LanguageType::kJapanese;
}

std::string getLocalized(const std::string& path) {
    if (!isJapanese()) return path;
    return ccx::CCxFileUtils::appendSuffixToFileName(path, "-ja");
}

std::string getLocalizedFolder(const std::string& path) {
    if (!isJapanese()) return path;
    return ccx::CCxFileUtils::appendFolderToFileName(path, "ja");
}

}  // namespace CxHelper
