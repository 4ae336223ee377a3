// The desktop player's platform services.
#include "platform/desktop/platform_bridge_desktop.h"

#include <cstdlib>
#include <ctime>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "platform/common/platform_names.h"
#include "platform/desktop/process_spawn.h"
#include "platform/desktop/web_address.h"

namespace ccx {
namespace {

using eng::LogLevel;

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The kind of a share as part of a file name: letters, digits and underscores only.
std::string fileNamePart(const std::string& kind) {
    std::string part;
    for (char c : kind) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') part += c;
    }
    return part.empty() ? std::string("share") : part;
}

// "share-YYYYMMDD-HHMMSS-kind" in local time.
std::string shareBaseName(const std::string& kind) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("share-") + stamp + "-" + fileNamePart(kind);
}

}  // namespace

CCxPlatformBridgeDesktop::CCxPlatformBridgeDesktop() : opener_("xdg-open"), launcher_(spawnProgramDetached) {}

CCxPlatformBridgeDesktop::~CCxPlatformBridgeDesktop() = default;

std::string CCxPlatformBridgeDesktop::getShareFolder() {
    return eng::FileUtils::getInstance()->getWritablePath() + "shared/";
}

void CCxPlatformBridgeDesktop::onLaunched() {
    eng::log(LogLevel::kDebug, "platform: launched");
}

void CCxPlatformBridgeDesktop::onStarted() {
    eng::log(LogLevel::kDebug, "platform: started");
}

void CCxPlatformBridgeDesktop::finishApplication() {
    if (!quit_) {
        eng::log(LogLevel::kWarning,
                 "platform: quit requested, but the application installed no way to quit");
        return;
    }
    quit_();
}

void CCxPlatformBridgeDesktop::showWeb(const std::string& url) {
    if (url == CCxSelfReview || url == CCxSelfStore) {
        eng::log(LogLevel::kDebug, "platform: %s: the desktop build has no store page", url.c_str());
        return;
    }
    if (url.rfind(CCxSelfScheme, 0) == 0) {
        eng::log(LogLevel::kWarning, "platform: %s is not an instruction for the platform, ignored",
                 url.c_str());
        return;
    }
    if (!isWebAddress(url)) {
        // The address itself stays out of the log: it may be long, odd or private.
        eng::log(LogLevel::kWarning,
                 "platform: refused to open an address that is not a plain http(s) address");
        return;
    }
    std::string shown = describeWebAddress(url);
    if (!launcher_ || !launcher_({opener_, url})) {
        eng::log(LogLevel::kWarning, "platform: could not start %s for %s", opener_.c_str(), shown.c_str());
        return;
    }
    eng::log(LogLevel::kDebug, "platform: opening %s", shown.c_str());
}

void CCxPlatformBridgeDesktop::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                                  int number) {
    eng::log(LogLevel::kDebug, "analytics: %s %s=%d", name.c_str(), parameter.c_str(), number);
}

void CCxPlatformBridgeDesktop::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                                  const std::string& value) {
    eng::log(LogLevel::kDebug, "analytics: %s %s=%s", name.c_str(), parameter.c_str(), value.c_str());
}

void CCxPlatformBridgeDesktop::sendRecordToLeaderboard() {
    // The values stay offered in the progress: a desktop has no leaderboard to take them.
    eng::log(LogLevel::kDebug, "leaderboard: values offered (no leaderboard service on the desktop)");
}

void CCxPlatformBridgeDesktop::sendRecordToAchievement() {
    eng::log(LogLevel::kDebug, "leaderboard: achievements offered (no achievement service on the desktop)");
}

void CCxPlatformBridgeDesktop::showLeaderboard(const std::string& name) {
    eng::log(LogLevel::kDebug, "leaderboard: show \"%s\" (no leaderboard service on the desktop)",
             name.c_str());
}

void CCxPlatformBridgeDesktop::sendSnsMsg(const std::string& kind, const std::string& message,
                                          const std::string& imagePath, const eng::Image*) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string folder = getShareFolder();
    if (!files->createDirectory(folder)) {
        eng::log(LogLevel::kWarning, "share: cannot create %s", folder.c_str());
        return;
    }
    std::string pictureExtension = ".png";
    if (!imagePath.empty()) {
        std::string extension = eng::FileUtils::getFileExtension(imagePath);
        if (!extension.empty()) pictureExtension = extension;
    }
    // A numbered name when this second already has a share, so no share replaces another.
    std::string base = folder + shareBaseName(kind);
    std::string name = base;
    for (int number = 2; files->isFileExist(name + ".txt") || files->isFileExist(name + pictureExtension);
         ++number) {
        name = base + "-" + std::to_string(number);
    }
    std::string messagePath = name + ".txt";
    if (!files->writeStringToFile(message, messagePath)) {
        eng::log(LogLevel::kWarning, "share: cannot write %s", messagePath.c_str());
        return;
    }
    if (imagePath.empty()) {
        eng::log(LogLevel::kInfo, "share: message saved to %s (no picture)", messagePath.c_str());
        return;
    }
    std::vector<uint8_t> picture = files->getDataFromFile(imagePath);
    std::string picturePath = name + pictureExtension;
    if (picture.empty() || !files->writeDataToFile(picture, picturePath)) {
        eng::log(LogLevel::kWarning, "share: message saved to %s, but the picture %s could not be copied",
                 messagePath.c_str(), imagePath.c_str());
        return;
    }
    eng::log(LogLevel::kInfo, "share: message saved to %s, picture to %s", messagePath.c_str(),
             picturePath.c_str());
}

void CCxPlatformBridgeDesktop::showBannerAd(const std::string& spot, bool show) {
    eng::log(LogLevel::kDebug, "ads: banner %s %s (no advertisements on the desktop)", spot.c_str(),
             show ? "shown" : "hidden");
}

bool CCxPlatformBridgeDesktop::showFullAd(const std::string& spot) {
    eng::log(LogLevel::kDebug, "ads: full-screen %s not shown (no advertisements on the desktop)",
             spot.c_str());
    return false;
}

std::string CCxPlatformBridgeDesktop::getExternalCacheDir() const {
    std::string folder;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (isAbsolute(cacheHome)) {
        folder = std::string(cacheHome) + "/maho";
    } else if (isAbsolute(home)) {
        folder = std::string(home) + "/.cache/maho";
    } else {
        return std::string();
    }
    if (!eng::FileUtils::getInstance()->createDirectory(folder)) {
        eng::log(LogLevel::kWarning, "platform: cannot create the cache folder %s", folder.c_str());
        return std::string();
    }
    return folder;
}

}  // namespace ccx
