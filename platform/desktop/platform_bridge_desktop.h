// The platform bridge of the desktop player: a browser for web links, files for sharing, the log
// for the services a desktop does not have.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/common/platform_bridge.h"

namespace ccx {

/// The bridge on a Linux desktop. Web links open with the desktop's opener; "self://" store
/// instructions, analytics and leaderboards only log at debug level (nothing goes over the
/// network); shares become files under the writable folder; advertisements are never shown; the
/// external cache folder is $XDG_CACHE_HOME/maho (~/.cache/maho by default); quitting goes to a
/// callback of the application.
class CCxPlatformBridgeDesktop : public CCxPlatformBridge {
  public:
    /// Starts a program with exactly these arguments, without a shell; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// The opener is "xdg-open", started by `spawnProgramDetached`.
    CCxPlatformBridgeDesktop();
    ~CCxPlatformBridgeDesktop() override;

    /// What `finishApplication` calls: the application's way to end its main loop.
    void setQuitCallback(std::function<void()> quit) { quit_ = std::move(quit); }
    /// Replaces the program that opens web links (it gets the address as its one argument).
    void setOpenerProgram(std::string program) { opener_ = std::move(program); }
    /// Replaces how programs are started (tests record the arguments instead).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    /// The folder that shares are written to: "shared/" in the writable folder.
    static std::string getShareFolder();

    void onLaunched() override;
    void onStarted() override;
    /// Calls the quit callback; without one the request is only logged.
    void finishApplication() override;
    /// Starts the opener for an http or https address (`isWebAddress`); "self://review" and
    /// "self://store" are logged, since a desktop build has no store page; anything else is
    /// refused with a warning.
    void showWeb(const std::string& url) override;
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter, int number) override;
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                            const std::string& value) override;
    void sendRecordToLeaderboard() override;
    void sendRecordToAchievement() override;
    void showLeaderboard(const std::string& name) override;
    /// Writes the message to "share-<time>-<kind>.txt" in the share folder and copies the picture
    /// beside it under the same name (with the picture's extension), then logs where. A second
    /// share within the same second gets a numbered name; nothing is overwritten.
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image) override;
    /// Does nothing: the desktop has no banners.
    void showBannerAd(const std::string& spot, bool show) override;
    /// Does nothing and reports that no advertisement is shown (false).
    bool showFullAd(const std::string& spot) override;
    /// "$XDG_CACHE_HOME/maho" when that variable holds an absolute path, else "$HOME/.cache/maho",
    /// created when missing; "" when there is no such folder and it cannot be made.
    std::string getExternalCacheDir() const override;

  private:
    std::function<void()> quit_;
    std::string opener_;
    Launcher launcher_;
};

}  // namespace ccx
