// The one holder of the platform bridge, through which game code calls the platform.
#pragma once

#include <atomic>
#include <string>

#include "platform/common/platform_bridge.h"

namespace ccx {

/// Holds the bridge (not owned) once a start hook has set it. Every call below goes to the bridge,
/// or is skipped when there is none, so game code never checks for a platform itself.
class CCxPlatformAccess {
  public:
    /// The one instance, created on first use and kept until the process ends.
    static CCxPlatformAccess* ref();

    /// Sets the bridge (nullptr: none). The bridge must outlive every later call.
    void setBridge(CCxPlatformBridge* bridge) { bridge_.store(bridge); }
    CCxPlatformBridge* getBridge() const { return bridge_.load(); }
    bool hasBridge() const { return getBridge() != nullptr; }

    /// The bridge's folder for shared files, "" without a bridge.
    std::string getExternalCacheDir() const;

    void onLaunched();
    void onStarted();
    void finishApplication();
    void showWeb(const std::string& url);
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter, int number);
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value);
    void sendRecordToLeaderboard();
    void sendRecordToAchievement();
    void showLeaderboard(const std::string& name);
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image);
    void showBannerAd(const std::string& spot, bool show);
    /// False without a bridge: no advertisement is shown.
    bool showFullAd(const std::string& spot);
    /// Whether the bridge has the service; false without a bridge.
    bool hasService(CCxPlatformService service) const;

    /// The application's version as the platform layer knows it (the desktop: the build's
    /// version); "" until a start hook sets it. The about box shows it.
    void setAppVersion(std::string version);
    std::string getAppVersion() const;

  private:
    CCxPlatformAccess() = default;

    // Set once by a start hook on the main thread; atomic so that a late reader on another
    // thread sees either none or the whole bridge.
    std::atomic<CCxPlatformBridge*> bridge_{nullptr};
    // Main thread only.
    std::string appVersion_;
};

}  // namespace ccx
