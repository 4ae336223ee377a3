// The round's result: the scoring of every seat played as a timed count-up, the winner's crown,
// the opes moved, the messages, then the reward and the buttons.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "game/match/maho_box.h"
#include "game/match/maho_koma.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/popup/ui_maho_result_timetable.h"
#include "game/ui/meta/ui_window_popup.h"

class CxUiMahoScore;

namespace eng {
class Label;
}  // namespace eng

namespace ccx {
class CCxLabelFrame;
}  // namespace ccx

/// A window popup of the current round of a game: one row per seat (name, master mark,
/// declaration, the game score before and after, the opes gained, the hand list, the koma score
/// and the total), the paradin koma of the seats that shared the top, the crown of the winner and
/// the messages, each at its moment of the timetable (`getTimetable`). The buttons stay disabled
/// until the reward has been shown (2 s after building with fast game on).
///
/// Buttons (the scene binds them): 12017 look at the board, 12018 help on opes, 12019 next.
/// Keys: Return and Space press "next", W "look at the board", H the help, each as its touch.
/// The popup holds its game.
class CxUiMahoResultPopup : public CxUiWindowPopup {
  public:
    enum Tag : int { kTagWatch = 12017, kTagHowto = 12018, kTagNext = 12019 };
    /// The rows: a row node per seat and its background, at these z in the content.
    enum Z : int { kZRowBack = 0, kZRow = 1, kZMessage = 2 };
    /// Z orders inside a row.
    enum RowZ : int {
        kZName = 4,
        kZHand = 5,
        kZBoxKoma = 6,
        kZKomaScore = 7,
        kZTotal = 8,
        kZOpes = 9,
        kZDeclared = 10,
        kZParadin = 11,
        kZCrownParticle = 12,
        kZCrown = 13,
    };
    /// Names of the pieces, for tools and tests ("row_<seat>" and "row_back_<seat>" for the rows).
    static constexpr const char* kNameHeader = "euphoria_rate";
    static constexpr const char* kNamePlayer = "name";
    static constexpr const char* kNameScore = "game_score";
    static constexpr const char* kNameGain = "gain";
    static constexpr const char* kNameKomaScore = "koma_score";
    static constexpr const char* kNameTotal = "total";
    static constexpr const char* kNameParadin = "paradin";
    static constexpr const char* kNameParadinLevel = "paradin_level";
    static constexpr const char* kNameCrown = "crown";
    static constexpr const char* kNameBoxKoma = "box_koma";
    static constexpr const char* kNameWave = "wave";

    /// The parts of a row's back pictures ("gu_res_line_back_l.png", "gu_res_line_back_r.png")
    /// that are all opaque: the paper below them is not drawn.
    static constexpr eng::Rect kLineBackLeftOpaque{25, 7, 164, 114};
    static constexpr eng::Rect kLineBackRightOpaque{30, 5, 244, 110};

    static constexpr float kRowTop = -50;
    static constexpr float kRowPitch = 170;
    static constexpr float kRowX = 7;
    /// The colour of every message.
    static constexpr eng::Color3B kMessageColor{160, 0, 100};
    static constexpr float kMessageFontSize = 48;
    static constexpr const char* kSoundOpesUp = "sounds/se_opes_up.mp3";
    static constexpr const char* kSoundKomaStack = "sounds/se_koma_stack_01.mp3";
    static constexpr const char* kSoundParadineEnter = "sounds/se_paradine_enter.mp3";
    static constexpr const char* kSoundParadineFoot = "sounds/se_paradine_foot.mp3";
    static constexpr const char* kSoundRank1 = "sounds/se_rank1.mp3";
    static constexpr const char* kSoundEnable = "sounds/se_btn_enable.mp3";

    static CxUiMahoResultPopup* create();
    bool init() override;

    /// Builds the window, the title ("popup_result" and the round number) and the content of the
    /// game's current round (nothing without a finished round).
    void build(CxMahoGame* game);
    /// The rows, the messages and the timed actions into the content node; the content height
    /// (negative, laid out downwards from 0).
    float buildContents(eng::Node* content);

    /// At t_total: the label counts from `from` to `to` over 0.6 s in the format (one int); the
    /// opes sound at the start when `playSound`.
    void runActionForTotalOpes(eng::Label* label, const std::string& format, int from, int to,
                               bool playSound);
    /// After `delay`: the label counts from `from` to `to` over `duration` in the format.
    void runActionForGainOpes(eng::Label* label, const std::string& format, int from, int to, float delay,
                              float duration, bool playSound);
    /// The nine koma of the box, small, beside the koma score: each pops out in turn from t_koma.
    void runActionForKomaScore(eng::Node* row, CxUiMahoScore* scoreLabel, const CxMahoBox& box);
    /// The paradin koma walking in from the right to `position`, wobbling, with its level
    /// counting up; the winner's level gets the sound and a wave frame.
    void runActionForParaKoma(eng::Node* row, const eng::Vec2& position, const CxMahoKoma& koma, int level,
                              bool isWinner);
    /// The crown beside the winner's name with its particles and sounds.
    void runActionForRankNo1(eng::Node* row, ccx::CCxLabelFrame* nameLabel);
    /// Five frames of `size` spreading out from the node's centre one after another, every
    /// duration / 5, for ever.
    void runActionForWaveFrame(eng::Node* node, const eng::Color3B& color, const eng::Size& size,
                               float duration);
    /// After `delay` the buttons work and the enable sound plays.
    void enableMenu(float delay);

    const CxUiMahoResultTimetable& getTimetable() const { return timetable_; }
    CxMahoGame* getGame() const { return game_.get(); }
    /// A seat's row node (none before building or for a seat without one).
    eng::Node* getRow(unsigned seat) const { return seat < 4 ? rows_[seat] : nullptr; }

  protected:
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;

  private:
    void buildRow(eng::Node* content, unsigned seat);

    eng::RefPtr<CxMahoGame> game_;
    CxUiMahoResultTimetable timetable_;
    eng::Node* rows_[4] = {};  // children of the content
};
