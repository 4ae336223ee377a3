// The title scene: the hub of the game, with the area map, the status panel, the menu frame and
// their dialogs; it starts games, restores a damaged save, asks for a review and restarts itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/ui/popup_view.h"
#include "game/app/start/ui_common_scene.h"

namespace eng {
class Scene;
}  // namespace eng

class CxUiStatusPanel;
class CxUiTitleMapLayer;
class CxUiTitleMenuLayer;

/// Opens on the progress's current area and room. Children by z: 0 the background (2002), 1 the
/// corners (2003), 2 the map (2000), 3 the intro's black, 4 the menu frame (2001), 5 the status
/// panel, 6 the load-error label (2006), 7 every popup, 8 the pop label (2005), 9 the input
/// blocker while a game starts, 10 the over decoration, 11 the room-unlocked banner, 12 the gate
/// splash, 13 the quit cover.
///
/// Keys: Escape presses the quit button (the quit query); the map takes the arrows, Tab, Return
/// and Space (`CxUiTitleMapLayer`). Popups in front take every key first.
///
/// The match scene and the award scene come back with `create()` and `showGateSplash(1, 1)`.
class CxUiTitleScene : public CxUiCommonScene {
  public:
    enum Tag : int {
        kTagMapLayer = 2000,
        kTagMenuLayer = 2001,
        kTagBack = 2002,
        kTagCorners = 2003,
        kTagPopLabel = 2005,
        kTagLoadError = 2006,
    };
    enum Z : int {
        kZBack = 0,
        kZCorners = 1,
        kZMap = 2,
        kZIntro = 3,
        kZMenu = 4,
        kZStatus = 5,
        kZLoadError = 6,
        kZPopup = 7,
        kZPopLabel = 8,
        kZBlocker = 9,
        kZOverDecor = 10,
        kZRoomUnlocked = 11,
        kZGateSplash = 12,
        kZQuitCover = 13,
    };
    /// The popups' slides: in from and out to the left, or the right, in 0.3 s.
    static constexpr uint32_t kSlideLeft = 327684;
    static constexpr uint32_t kSlideRight = 4;
    static constexpr float kSlideTime = 0.3f;
    /// The map's slide between areas.
    static constexpr float kMapSlideTime = 0.5f;
    static constexpr float kMapSlideRate = 2.5f;
    /// Tints of the background and the corners.
    static constexpr float kTintTime = 2.0f;
    /// Seconds after opening before a due review query.
    static constexpr float kReviewDelay = 3.0f;
    /// Seconds before a restarted title replaces this one, and the cover's (endless) time.
    static constexpr float kRestartDelay = 2.0f;
    static constexpr float kQuitCoverTime = 10000000.0f;
    /// The fade into the match scene.
    static constexpr float kGameFadeTime = 0.3f;
    /// The pop label's look and time.
    static constexpr float kPopLabelFontSize = 48;
    static constexpr float kPopLabelTime = 3.0f;
    /// Pop label offsets from the active centre: a room that cannot start, the bonus coin.
    static constexpr float kGameMessageOffset = -100;
    static constexpr float kBonusMessageOffset = 150;
    /// The version of the game's rules and data that the about box shows as "Core".
    static constexpr uint32_t kCoreVersion = 0x10303;
    /// Scheduler keys: the review query (on the scene), the restart (on the progress).
    static constexpr const char* kReviewKey = "title_review_query";
    static constexpr const char* kRestartKey = "finished_restart";
    static constexpr const char* kMusic = "sounds/bgm_step_by_step.mp3";
    static constexpr const char* kSoundForward = "sounds/se_btn_fwd_00.mp3";
    static constexpr const char* kSoundBack = "sounds/se_btn_back_00.mp3";

    /// Makes the match scene of a game in a room with the game started (`startGame(4, roomId)`),
    /// or none when it did not start. The title does not build the match screen itself (which
    /// comes back to the title): the application installs this once.
    using MatchSceneFactory = std::function<eng::Scene*(uint32_t roomId)>;
    static void setMatchSceneFactory(MatchSceneFactory factory);
    static bool hasMatchSceneFactory();

    /// A new title on the progress's current area, initialised.
    static CxUiTitleScene* create();
    /// A new title with its gate splash opening at once (0, 1), as start-up opens it.
    static CxUiTitleScene* createOpening();
    /// The sprite sheets the title loads when it is made (base names, without ".plist"): start-up
    /// has their pictures decoded ahead.
    static constexpr const char* kSheets[] = {"ui_game", "ui_title"};
    bool init() override;
    void onEnterTransitionDidFinish() override;
    /// Every frame once shown: one 48-bit draw, discarded, so that the next game's random
    /// sequence depends on how long the title was shown.
    void update(float dt) override;

    // --- Building --------------------------------------------------------------------------------
    void createBackGround();
    /// Shows an area's map (nothing for an unknown area), sliding it in from the gate's side when
    /// another area showed.
    void createMapLayer(uint32_t areaId);
    void createMenuLayer();
    /// Passes a gate: the area's map when the player's level is at least the level needed (true),
    /// else the "msg_lack_level" message (false).
    bool checkAndCreateMapLayer(int32_t levelNeeded, uint32_t areaId);

    // --- The save file and the review ------------------------------------------------------------
    /// The red label over the top that the save could not be read; its OK asks again.
    void showLoadError();
    /// Offers to restore a backup (marked as offered for this run).
    void showLoadErrorQuery();
    /// The review question, unless a popup is open; `dt` is the scheduler's.
    void showReviewQuery(float dt);
    /// Restores backup slot 1, else slot 3, else starts afresh, and reports which.
    void restoreData();

    // --- Rooms and games -------------------------------------------------------------------------
    void showRoom(uint32_t roomId);
    void showRoomLocked(uint32_t roomId);
    /// Starts a game in the room when it can start, else shows why not; true exactly when the
    /// room could start.
    bool goGame(uint32_t roomId);
    /// The match scene's part of a start: through the installed factory, then the fade.
    bool openMatchScene(uint32_t roomId);
    /// The bonus coin's button: collects it when it can be collected.
    void onBonusCoin(eng::Ref* sender);

    // --- The menu --------------------------------------------------------------------------------
    /// The records of a room, or of all rooms for 0 (left slide); `onClose` replaces the close
    /// button's action (none: it hides the popup).
    void showRecord(int32_t roomId, std::function<void(ccx::CCxPopupView*)> onClose = nullptr);
    void showHelp();
    void showConfig();
    void showAbout();
    /// The platform's leaderboard, or the records of all rooms where it has none.
    void showRanking();
    void showQuitQuery();
    /// Follows a link of the about box.
    void onAboutLink(const std::string& url);
    /// An address for the platform; a notice where it has no store page.
    void openWeb(const std::string& url);

    // --- Ending ----------------------------------------------------------------------------------
    /// Covers the screen, closes the gate and opens a new title 2 s later.
    void finishRestart();
    /// Adds the gate splash made with (delay, duration) at z 12.
    void showGateSplash(float delay, float duration);
    /// A short message on a ribbon at the active centre + offsetY, from a random side unless
    /// `fromLeft` is given; it leaves the scene after its show.
    void showPopLabel(const std::string& key, float offsetY);
    void showPopLabel(const std::string& key, float offsetY, bool fromLeft);

    CxUiTitleMapLayer* getMapLayer() const { return mapLayer_; }
    CxUiTitleMenuLayer* getMenuLayer() const { return menuLayer_; }
    CxUiStatusPanel* getStatusPanel() const { return statusPanel_; }
    /// Whether a game is starting (the buttons are off and the blocker is up).
    bool isLeavingForGame() const { return leavingForGame_; }

  private:
    void connectMap(CxUiTitleMapLayer* layer, uint32_t areaId);
    void replaceMapLayer(CxUiTitleMapLayer* layer, uint32_t areaId);
    void startMusic();
    /// Adds a popup at z 7 and shows it with a slide.
    void showPopup(ccx::CCxPopupView* popup, uint32_t slide);
    bool hasPopup() const;

    static MatchSceneFactory& matchSceneFactory();

    CxUiTitleMapLayer* mapLayer_ = nullptr;    // a child
    CxUiTitleMenuLayer* menuLayer_ = nullptr;  // a child
    CxUiStatusPanel* statusPanel_ = nullptr;   // a child
    bool leavingForGame_ = false;
};

/// "ver.%d.%d.%d" of a packed version (major x 65536 + minor x 256 + patch): 0x10303 gives
/// "ver.1.3.3".
std::string getVersionString(uint32_t version);
