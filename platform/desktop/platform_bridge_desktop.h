// The platform bridge of the desktop player: a browser for web links, the pictures folder and the
// clipboard for sharing, the log for the services a desktop does not have.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/platform_bridge.h"

namespace ccx {

/// Text keys of what became of a share on the desktop; "{path}" in their texts stands for the
/// shown path.
inline constexpr char CCxShareKeySaved[] = "msg_share_saved";           ///< picture saved, message copied
inline constexpr char CCxShareKeySavedOnly[] = "msg_share_saved_only";  ///< picture saved, no clipboard
inline constexpr char CCxShareKeyCopied[] = "msg_share_copied";         ///< no picture, message copied
inline constexpr char CCxShareKeyFailed[] = "msg_share_failed";  ///< picture not saved ({path}: the folder)
inline constexpr char CCxShareKeyNotCopied[] = "msg_share_not_copied";  ///< no picture, message not copied

/// What a share did on the desktop, for the screen to tell the player.
struct CCxDesktopShareResult {
    /// The picture was saved (or, for a share without one, the message is on the clipboard).
    bool succeeded = false;
    /// The message went to the clipboard.
    bool messageCopied = false;
    /// The saved picture's full path; "" when none was saved.
    std::string picturePath;
    /// The path to show: the picture, or the folder it could not be saved in, with the home
    /// folder written "~".
    std::string shownPath;
    /// One of the CCxShareKey... text keys.
    std::string messageKey;
};

/// The bridge on a Linux desktop. Web links open with the desktop's opener; "self://" store
/// instructions, analytics and leaderboards only log at debug level (nothing goes over the
/// network), and `hasService` says that there is neither a leaderboard nor a store page, so the
/// screens show their own forms (the local records, a notice); a share puts its picture in the user's
/// pictures folder and its message on the clipboard; advertisements are never shown; the external cache
/// folder is $XDG_CACHE_HOME/maho
/// (~/.cache/maho by default); quitting goes to a callback of the application.
class CCxPlatformBridgeDesktop : public CCxPlatformBridge {
  public:
    /// Starts a program with exactly these arguments, without a shell; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    /// Puts a text on the clipboard; true when it is there. Called on the main thread.
    using ClipboardHook = std::function<bool(const std::string& text)>;
    /// Hears what every share did, right after it, on the main thread.
    using ShareListener = std::function<void(const CCxDesktopShareResult& result)>;
    /// The largest picture a share copies.
    static constexpr int64_t kMaxPictureSize = 64 * 1024 * 1024;

    /// The opener is "xdg-open", started by `spawnProgramDetached`.
    CCxPlatformBridgeDesktop();
    ~CCxPlatformBridgeDesktop() override;

    /// What `finishApplication` calls: the application's way to end its main loop.
    void setQuitCallback(std::function<void()> quit) { quit_ = std::move(quit); }
    /// Replaces the program that opens web links (it gets the address as its one argument).
    void setOpenerProgram(std::string program) { opener_ = std::move(program); }
    /// Replaces how programs are started (tests record the arguments instead).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    /// How messages reach the clipboard (the application's SDL clipboard); without one a share
    /// copies no message.
    void setClipboardHook(ClipboardHook hook) { clipboard_ = std::move(hook); }
    /// Who hears the result of each share (the application, which lets the screen show it).
    void setShareListener(ShareListener listener) { shareListener_ = std::move(listener); }
    /// What the last share did.
    const CCxDesktopShareResult& getLastShareResult() const { return lastShare_; }
    /// The folder that share pictures go to: "maho" in the user's pictures folder
    /// (`getPicturesFolder`); "" without a home folder.
    static std::string getShareFolder();
    /// A path as the player reads it: the home folder at its start written "~".
    static std::string getShownPath(const std::string& path);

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
    /// Puts the message on the clipboard and copies the picture (when there is one) into the
    /// share folder as "maho-<YYYYMMDD-HHMMSS>.png" in local time ("-2", "-3" ... for more in the
    /// same second; nothing is ever overwritten), written whole or not at all. Then tells the
    /// share listener what happened (`CCxDesktopShareResult`) and logs it. A picture that cannot
    /// be saved gives "msg_share_failed" with the folder, never a success.
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image) override;
    /// Does nothing: the desktop has no banners.
    void showBannerAd(const std::string& spot, bool show) override;
    /// Does nothing and reports that no advertisement is shown (false).
    bool showFullAd(const std::string& spot) override;
    /// "$XDG_CACHE_HOME/maho" when that variable holds an absolute path, else "$HOME/.cache/maho",
    /// created when missing; "" when there is no such folder and it cannot be made.
    std::string getExternalCacheDir() const override;
    /// No leaderboard and no store page on the desktop.
    bool hasService(CCxPlatformService service) const override;

  private:
    // The picture's copy in the share folder, or the failure.
    void savePicture(const std::string& imagePath, CCxDesktopShareResult& result) const;

    std::function<void()> quit_;
    std::string opener_;
    Launcher launcher_;
    ClipboardHook clipboard_;
    ShareListener shareListener_;
    CCxDesktopShareResult lastShare_;
};

}  // namespace ccx
