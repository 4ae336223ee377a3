// Forwarding of platform calls to the registered bridge, skipped when there is none.
#include "platform/common/platform_access.h"

namespace ccx {

// Hands calls on to whichever bridge is set at that moment. The forwarding methods load the atomic
// pointer once into a local variable, then test and use that copy, so a `setBridge(nullptr)` on
// another thread cannot come between the test and the call. Without a bridge, a void call does
// nothing and the others give "" or false. The version text is kept here and works without a
// bridge. The instance is allocated on first use and never deleted, so code running during process
// exit can still reach it.
CCxPlatformAccess* CCxPlatformAccess::ref() {
    static CCxPlatformAccess* const instance = new CCxPlatformAccess();  // kept for the whole process
    return instance;
}

std::string CCxPlatformAccess::getExternalCacheDir() const {
    CCxPlatformBridge* bridge = getBridge();
    // "" also stands for a bridge that has no folder, so a caller cannot tell the two cases apart.
    return bridge ? bridge->getExternalCacheDir() : std::string();
}

void CCxPlatformAccess::onLaunched() {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->onLaunched();
}

void CCxPlatformAccess::onStarted() {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->onStarted();
}

void CCxPlatformAccess::finishApplication() {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->finishApplication();
}

void CCxPlatformAccess::showWeb(const std::string& url) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->showWeb(url);
}

void CCxPlatformAccess::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                           int number) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->sendAnalyticsEvent(name, parameter, number);
}

void CCxPlatformAccess::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                           const std::string& value) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->sendAnalyticsEvent(name, parameter, value);
}

void CCxPlatformAccess::sendRecordToLeaderboard() {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->sendRecordToLeaderboard();
}

void CCxPlatformAccess::sendRecordToAchievement() {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->sendRecordToAchievement();
}

void CCxPlatformAccess::showLeaderboard(const std::string& name) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->showLeaderboard(name);
}

void CCxPlatformAccess::sendSnsMsg(const std::string& kind, const std::string& message,
                                   const std::string& imagePath, const eng::Image* image) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->sendSnsMsg(kind, message, imagePath, image);
}

void CCxPlatformAccess::showBannerAd(const std::string& spot, bool show) {
    if (CCxPlatformBridge* bridge = getBridge()) bridge->showBannerAd(spot, show);
}

bool CCxPlatformAccess::showFullAd(const std::string& spot) {
    CCxPlatformBridge* bridge = getBridge();
    // False covers both a missing bridge and one that will show nothing.
    return bridge ? bridge->showFullAd(spot) : false;
}

bool CCxPlatformAccess::hasService(CCxPlatformService service) const {
    CCxPlatformBridge* bridge = getBridge();
    // The interface's own default is true, so the answer for a missing bridge has to be given
    // here.
    return bridge ? bridge->hasService(service) : false;
}

void CCxPlatformAccess::setAppVersion(std::string version) {
    // Replaces the whole text without a lock, so it must stay on the main thread.
    appVersion_ = std::move(version);
}

std::string CCxPlatformAccess::getAppVersion() const {
    return appVersion_;
}

}  // namespace ccx
