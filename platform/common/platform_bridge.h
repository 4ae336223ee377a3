// The interface through which game code reaches the platform's services.
#pragma once

#include <string>

namespace eng {
class Image;
}

namespace ccx {

/// Services that a platform may lack; a screen then offers its own form of what is missing (the
/// desktop shows the local records for the leaderboard and a short notice for the store page).
enum class CCxPlatformService : int {
    /// A leaderboard to show (`showLeaderboard`).
    kLeaderboard = 0,
    /// A store page for "self://review" and "self://store" (`showWeb`).
    kStorePage = 1,
};

/// The platform's application layer as the game sees it: launch notices, finishing, web and store
/// pages, analytics, leaderboards, sharing and advertisements. One implementation talks to the
/// phone's Java layer, another serves the desktop player. Game code never calls an implementation
/// directly but goes through `CCxPlatformAccess`, which skips every call when no bridge is set.
/// All calls come from the engine's main thread. Strings are UTF-8.
class CCxPlatformBridge {
  public:
    virtual ~CCxPlatformBridge();

    /// The application object was created, before anything else happened.
    virtual void onLaunched() = 0;
    /// The starter scene finished: progress, texts and sounds are ready.
    virtual void onStarted() = 0;
    /// The player confirmed quitting.
    virtual void finishApplication() = 0;
    /// Opens a web page, or performs a "self://" instruction ("self://review", "self://store").
    virtual void showWeb(const std::string& url) = 0;
    /// An analytics event without a value.
    virtual void sendAnalyticsEvent(const std::string& name, const std::string& parameter, int number) = 0;
    /// An analytics event with a text value.
    virtual void sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                    const std::string& value) = 0;
    /// Tells the platform that leaderboard values are waiting to be taken from the progress.
    virtual void sendRecordToLeaderboard() = 0;
    /// Tells the platform that achievements may have changed (the game never calls it).
    virtual void sendRecordToAchievement() = 0;
    /// Shows the named leaderboard ("default").
    virtual void showLeaderboard(const std::string& name) = 0;
    /// Shares a message with the picture saved at `imagePath` ("" for none). `image` is the
    /// picture in memory when the caller has it; no implementation needs it beyond the file.
    virtual void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                            const eng::Image* image) = 0;
    /// Shows or hides a banner advertisement at a spot.
    virtual void showBannerAd(const std::string& spot, bool show) = 0;
    /// Asks for a full-screen advertisement at a spot; true when the request reached a platform
    /// that may show one, false when none will be shown.
    virtual bool showFullAd(const std::string& spot) = 0;
    /// The folder for files handed to the platform (the share picture); "" when there is none.
    virtual std::string getExternalCacheDir() const = 0;
    /// Whether the platform has a service. The phone's has all of them (this default); a bridge
    /// that lacks one says so, and the calls for it then do nothing the player would see.
    virtual bool hasService(CCxPlatformService service) const;
};

}  // namespace ccx
