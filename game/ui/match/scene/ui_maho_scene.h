// The match scene: one game played from its first round to its end, with the board of every round,
// the menu and dish, the popups, the turn clock, the messages, and leaving for the award or title.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/core/ref.h"
#include "engine/scene/touch.h"
#include "framework/ui/key_press.h"
#include "framework/ui/margin.h"
#include "game/app/start/ui_common_scene.h"
#include "game/progress/maho_game.h"

class CxGameRecordWriter;
class CxUiMahoBack;
class CxUiMahoDish;
class CxUiMahoGuide;
class CxUiMahoLayer;
class CxUiMahoMenu;
class CxUiMahoResultPopup;
class CxUiOverDecor;
class CxUiPopLabel;
class CxUiWindowPopup;

namespace eng {
class EventListenerKeyboard;
}  // namespace eng

/// Owns its game (`CxMahoGame`, retained). `startGame(4, roomId)` pays and starts it; every round
/// then opens with the master draw (the first round) or the shuffle, builds the board, the menu
/// and the dish, and ends with the result popup; "next" on the last result leaves for the award.
/// At most one popup is shown at a time (`getCurrentPopup`); opening one dims the music and
/// closing it restores it. The menu and the dish work only during the human player's turn and
/// once the result is shown.
///
/// Keys (each does what the touch it stands for could do at that moment, so a disabled button
/// stays disabled): E and C press the euphoria and clausa buttons, H the help button, D the dish's
/// trash button, Escape asks whether to leave (where the trash popup's pause button could be
/// reached); looking at the board after a result, Return or Space brings the result back. The
/// board's own keys play the human player's turn; popups take their keys first.
///
/// Leaving replaces the scene with the award scene of the finished game, or with a new title (its
/// gate splash opening after 1 s) when the player quits.
class CxUiMahoScene : public CxUiCommonScene {
  public:
    /// Z orders of the scene's children.
    enum Z : int {
        kZBack = 1,
        kZMenu = 2,
        kZBoard = 3,
        kZShuffle = 4,
        kZDecideMaster = 5,
        kZAdBack = 6,
        kZOverDecor = 7,
        kZMessage = 8,
        kZRoundLabel = 9,
        kZPopup = 10,
        kZPopupOnResult = 11,
        kZGuide = 12,
        kZGuideBook = 13,
        kZCover = 14,
    };
    /// The result popup's tag among the scene's children.
    static constexpr int kTagResultPopup = 5003;
    /// The colour of every message.
    static constexpr eng::Color3B kMessageColor{160, 0, 100};
    static constexpr const char* kMusic = "sounds/bgm_this_romance.mp3";
    static constexpr const char* kSoundForward = "sounds/se_btn_fwd_00.mp3";
    static constexpr const char* kSoundBack = "sounds/se_btn_back_00.mp3";
    static constexpr const char* kSoundLastDeclare = "sounds/se_last_declare.mp3";
    static constexpr const char* kSoundEuphoria = "sounds/se_euphoria.mp3";
    static constexpr const char* kSoundClausa = "sounds/se_clausa.mp3";
    static constexpr const char* kHelpBook = "doc/howto/doc.book";
    static constexpr const char* kHelpIndex = "doc/howto/doc_index.html";
    static constexpr const char* kFirstHelpPage = "doc/howto/doc_hand_list1.html";
    /// The music while a popup is open, and the time of the fades there and back.
    static constexpr float kDimVolume = 0.4f;
    static constexpr float kDimFade = 1.8f;
    /// The cover between the end of a round and its result.
    static constexpr float kResultCover = 3.0f;
    /// Names of the scene's pieces, for tools and tests.
    static constexpr const char* kNameMessage = "message";
    static constexpr const char* kNameRoundLabel = "round_label";

    /// The writer every match scene tells of its games (none: nothing is recorded). It must
    /// outlive the scenes.
    static void setRecorder(CxGameRecordWriter* recorder);
    static CxGameRecordWriter* getRecorder();

    static CxUiMahoScene* create();
    bool init() override;
    CxUiMahoScene();
    ~CxUiMahoScene() override;
    void onEnterTransitionDidFinish() override;
    /// The turn clock: the board's time, and the time-out message once per round.
    void update(float dt) override;

    /// Starts the game in the room (paying its fee) and its first round; false, with nothing
    /// built, when the game cannot start.
    bool startGame(uint32_t playerCount, uint32_t roomId);
    /// Clears the last round's pieces and opens the next round.
    void startRound();
    /// The three stages that open a round.
    void showDecideMaster();
    void showShuffle();
    void showRound();

    // --- The board's notifications -----------------------------------------------------------
    void onTakenKoma();
    void onStartedRound();
    void onEndRound();
    void onStartTurn();
    void onEndTurn(int put);
    void onDeclare(int player);

    /// The human player's declarations, once confirmed.
    void setEuphoria();
    void setClausa();
    /// The menu and the dish on or off.
    void setEnabled(bool enabled);

    /// Hides the current popup, then shows this one (none: only hides) as the current one.
    void runShowPopup(CxUiWindowPopup* popup);
    /// Hides the current popup, if any (it is forgotten first).
    void runHidePopup();

    void createBack();
    void createMenu();
    void createStackDish();

    void showTrash();
    /// The help book at a document; with `remember` the page shown when it closes is the one
    /// the help button opens next time.
    void showDocument(const std::string& path, bool remember);
    void queryEuphoria();
    void queryClausa();
    void queryGoTitle();
    void showResult();
    void showDocumentOnResult();

    /// Ends the game (ranking, rewards, save) and goes to the award scene.
    void goAward();
    /// Abandons the game and goes to the title.
    void goTitle();

    // --- The tutorial guide -------------------------------------------------------------------
    /// The game's guide, made at z 12 with the chapter the progress names for the room; none (and
    /// nothing made) without a chapter.
    CxUiMahoGuide* createGuide();
    /// Opens the guide on its first call, then shows its current page when the stock has shrunk
    /// to the page's limit, else keeps it hidden.
    void showGuide();
    /// The guide book before the guide (at z 13), `showGuide` once it is closed; without a book
    /// `showGuide` at once.
    void showGuideBook();
    /// At the start of every human turn: the guide and its book at the first turn of a round,
    /// else the guide.
    void showGuideOrHowto();
    /// The guide's OK button: the next page, the guide hidden until a later turn at the head of
    /// a chapter's next part, or gone once finished.
    void onGuideNext();
    CxUiMahoGuide* getGuide() const { return guide_; }

    /// The "score_1000_hand" event for a human hand score of 1000 or more.
    void sendAnaScore1000Hand();
    /// Shares the round's result (the screen in its screen-shot look for the picture); a notice
    /// the platform gives (the desktop: where the picture went) shows as a message.
    void sendMsgOnRoundResult(const std::string& key);

    /// A message on a ribbon (`CxUiPopLabel`) in the scene at `z`, removed once it has played.
    CxUiPopLabel* showMessage(const std::string& text, bool fromLeft, float fontSize,
                              const ccx::CCxMargin& margin, float offsetY, float delay, float duration,
                              int z);

    CxMahoGame* getGame() const { return game_.get(); }
    CxUiMahoBack* getBack() const { return back_; }
    CxUiMahoLayer* getBoard() const { return board_; }
    CxUiMahoMenu* getMenu() const { return menu_; }
    CxUiMahoDish* getDish() const { return dish_; }
    CxUiOverDecor* getOverDecor() const { return overDecor_; }
    CxUiWindowPopup* getCurrentPopup() const { return currentPopup_; }
    CxUiMahoResultPopup* getResultPopup() const { return resultPopup_; }
    const std::string& getHelpPage() const { return helpPage_; }
    bool isTimeOutShown() const { return timeOutShown_; }
    /// True once `goAward` or `goTitle` ran.
    bool isLeaving() const { return leaving_; }

  private:
    void dimMusic();
    void restoreMusic();
    void playSound(const char* path);
    /// Shows a popup at a z of the scene after dimming (the common start of every popup).
    void addPopup(CxUiWindowPopup* popup, int z);
    void declared(bool euphoria, bool accepted);
    /// The yes-no query of a declaration: its document, its node name, and what "yes" declares.
    void queryDeclaration(const char* document, const char* name, const std::function<void()>& declare);
    void leaveTo(eng::Scene* next);
    void attachKeys();
    bool onKeyPressed(eng::KeyCode key);
    bool onKeyReleased(eng::KeyCode key);

    eng::RefPtr<CxMahoGame> game_;
    // Children of the scene (owned by the node tree).
    CxUiMahoBack* back_ = nullptr;
    CxUiMahoLayer* board_ = nullptr;
    CxUiMahoMenu* menu_ = nullptr;
    CxUiMahoDish* dish_ = nullptr;
    CxUiOverDecor* overDecor_ = nullptr;
    CxUiWindowPopup* currentPopup_ = nullptr;
    CxUiMahoResultPopup* resultPopup_ = nullptr;
    CxUiMahoGuide* guide_ = nullptr;
    std::string helpPage_;
    bool timeOutShown_ = false;
    bool leaving_ = false;
    bool gameEnded_ = false;
    eng::RefPtr<eng::EventListenerKeyboard> keys_;
    ccx::CCxKeyPress keyPress_;
    /// Escape held for the leave query (it opens on the release).
    bool escapeHeld_ = false;
};
