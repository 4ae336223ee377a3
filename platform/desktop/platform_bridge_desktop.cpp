// The desktop player's platform services.
#include "platform/desktop/platform_bridge_desktop.h"

#include <cstdlib>
#include <ctime>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "platform/common/platform_names.h"
#include "platform/desktop/new_file.h"
#include "platform/desktop/process_spawn.h"
#include "platform/desktop/user_dirs.h"
#include "platform/desktop/web_address.h"

namespace ccx {
namespace {

using eng::LogLevel;

// Serves the platform calls on a desktop: web addresses go to an external opener program, shared
// pictures become files in the user's pictures folder, and analytics, leaderboard and
// advertisement calls end as log lines. A share runs through `sendSnsMsg`, which tries the
// clipboard, lets `savePicture` fill in the result, then keeps that result and hands it to the
// listener. The quit, clipboard, launcher and listener callbacks may be unset, so each is tested
// before it is called. Paths taken from the environment count only when they are absolute.
bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// "maho-YYYYMMDD-HHMMSS" in local time.
std::string pictureStem() {
    // The stamp has one-second steps, so two shares within the same second get the same stem;
    // `writeNewFile` then adds "-2" to the second.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("maho-") + stamp;
}

// The copy keeps a picture's own kind; anything else is called a PNG, which the share picture is.
std::string pictureExtension(const std::string& imagePath) {
    const std::string extension = eng::FileUtils::getFileExtension(imagePath);
    // Goes by the name alone; the bytes are not looked at. A path without an extension also ends
    // as ".png".
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return extension;
    return ".png";
}

}  // namespace

// The opener's name and the launcher are kept apart: `showWeb` passes the name as the first item
// of the launcher's argument list and the address as the second.
CCxPlatformBridgeDesktop::CCxPlatformBridgeDesktop() : opener_("xdg-open"), launcher_(spawnProgramDetached) {}

CCxPlatformBridgeDesktop::~CCxPlatformBridgeDesktop() = default;

// "" without a pictures folder, which `savePicture` treats as a failed share; otherwise
// "/home/ana/Pictures" gives "/home/ana/Pictures/maho".
std::string CCxPlatformBridgeDesktop::getShareFolder() {
    const std::string pictures = getPicturesFolder();
    return pictures.empty() ? std::string() : pictures + "/maho";
}

// Shortens a path for display only; files are opened by the full path. With HOME "/home/ana/", the
// end slash is dropped and "/home/ana/Pictures/maho" becomes "~/Pictures/maho".
std::string CCxPlatformBridgeDesktop::getShownPath(const std::string& path) {
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // An unset, empty or relative HOME leaves the path as it is, and so does "/", which is not
    // shortened to "~".
    if (!isAbsolute(home.c_str()) || home == "/") return path;
    if (path == home) return "~";
    // The character after the prefix must be a slash, or "/home/anabel/x" would turn into
    // "~bel/x". The length test comes first so that this character exists.
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return std::string("~").append(path, home.size(), std::string::npos);
    return path;
}

void CCxPlatformBridgeDesktop::onLaunched() {
    eng::log(LogLevel::kDebug, "platform: launched");
}

void CCxPlatformBridgeDesktop::onStarted() {
    eng::log(LogLevel::kDebug, "platform: started");
}

// Ending the application is left to the installed callback; without one the request is logged and
// the player keeps running.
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
    // The log lines below use this description in place of the full address.
    std::string shown = describeWebAddress(url);
    // An empty launcher counts as a failed start. The address is an item of its own in the list,
    // not part of a command text.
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

// Returns early on each failure without setting `succeeded`, which is how `sendSnsMsg` learns that
// no picture was saved.
void CCxPlatformBridgeDesktop::savePicture(const std::string& imagePath,
                                           CCxDesktopShareResult& result) const {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string folder = getShareFolder();
    // Set before anything can fail, so a failed share still names the folder that was tried; on
    // success the file's path replaces it.
    result.shownPath = getShownPath(folder);
    if (folder.empty()) {
        eng::log(LogLevel::kWarning, "share: no pictures folder (HOME is not set)");
        return;
    }
    if (!files->createDirectory(folder)) {
        eng::log(LogLevel::kWarning, "share: cannot create %s", folder.c_str());
        return;
    }
    const int64_t size = files->getFileSize(imagePath);
    std::vector<uint8_t> picture;
    // The size is checked before reading so that a file above the limit is never loaded. The last
    // test catches a read that succeeds but yields no bytes.
    if (size <= 0 || size > kMaxPictureSize || !files->getContents(imagePath, &picture) || picture.empty()) {
        eng::log(LogLevel::kWarning, "share: the picture %s cannot be read", imagePath.c_str());
        return;
    }
    std::string error;
    // The returned path is the name really used, possibly with a number added, so later steps must
    // take it and not rebuild it from the stem.
    const std::string path =
        writeNewFile(folder, pictureStem(), pictureExtension(imagePath), picture, &error);
    if (path.empty()) {
        eng::log(LogLevel::kWarning, "share: cannot write the picture into %s: %s", folder.c_str(),
                 error.c_str());
        return;
    }
    result.succeeded = true;
    result.picturePath = path;
    result.shownPath = getShownPath(path);
}

void CCxPlatformBridgeDesktop::sendSnsMsg(const std::string& kind, const std::string& message,
                                          const std::string& imagePath, const eng::Image*) {
    CCxDesktopShareResult result;
    // Copied before the picture is handled, so the message can be on the clipboard even when
    // saving fails. An empty message never reaches the clipboard callback.
    result.messageCopied = !message.empty() && clipboard_ && clipboard_(message);
    if (!imagePath.empty()) {
        savePicture(imagePath, result);
        // With a picture, success depends on the file alone: saved but not copied gives
        // `CCxShareKeySavedOnly`, while a failed save gives `CCxShareKeyFailed` even if the
        // message was copied.
        result.messageKey = !result.succeeded      ? CCxShareKeyFailed
                            : result.messageCopied ? CCxShareKeySaved
                                                   : CCxShareKeySavedOnly;
    } else {
        // Without a picture the message is all there is to share, so the copy decides the outcome.
        result.succeeded = result.messageCopied;
        result.messageKey = result.messageCopied ? CCxShareKeyCopied : CCxShareKeyNotCopied;
    }
    if (result.succeeded) {
        const std::string picture =
            result.picturePath.empty() ? std::string("no picture") : "picture saved to " + result.picturePath;
        eng::log(LogLevel::kInfo, "share (%s): %s%s", kind.c_str(), picture.c_str(),
                 result.messageCopied ? ", message on the clipboard" : "");
    } else {
        eng::log(LogLevel::kWarning, "share (%s): %s", kind.c_str(),
                 imagePath.empty() ? "the message could not be copied" : "the picture was not saved");
    }
    // Stored before the listener runs, so the kept result is already this share's when the
    // listener is called.
    lastShare_ = result;
    if (shareListener_) shareListener_(result);
}

void CCxPlatformBridgeDesktop::showBannerAd(const std::string& spot, bool show) {
    eng::log(LogLevel::kDebug, "ads: banner %s %s (no advertisements on the desktop)", spot.c_str(),
             show ? "shown" : "hidden");
}

bool CCxPlatformBridgeDesktop::showFullAd(const std::string& spot) {
    eng::log(LogLevel::kDebug, "ads: full-screen %s not shown (no advertisements on the desktop)",
             spot.c_str());
    // Tells the caller that no advertisement will follow this request.
    return false;
}

// Creates the folder on demand, so a path that is returned exists. XDG_CACHE_HOME "/tmp/c" gives
// "/tmp/c/maho"; if it is unset or relative, HOME "/home/ana" gives "/home/ana/.cache/maho".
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
        // A folder that cannot be created gives the same "" as having no usable variable; HOME is
        // not tried after XDG_CACHE_HOME fails here.
        return std::string();
    }
    return folder;
}

bool CCxPlatformBridgeDesktop::hasService(CCxPlatformService service) const {
    // Without a default branch, a compiler that checks switches over enums can point out a newly
    // added service. The return after the switch covers values outside the enum's names.
    switch (service) {
        case CCxPlatformService::kLeaderboard:
        case CCxPlatformService::kStorePage:
            return false;
    }
    return false;
}

}  // namespace ccx
