// The award window: one row per seat in order of final place, revealed to jingles, the player's
// place announced, the rewards played and a first place celebrated with fireworks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "framework/ui/margin.h"
#include "game/ui/meta/ui_window_popup.h"

class CxMahoGame;
class CxUiPopLabel;

namespace eng {
class Image;
class Node;
}  // namespace eng

/// A window popup (413 x 720 content) whose scroll view holds the rows of a finished game. Its
/// buttons are share (12067) and OK (12009, whose callback the opener sets). Everything it shows
/// comes from the game's ranking, places, scores and game rewards.
class CxUiAwardPopup : public CxUiWindowPopup {
  public:
    /// Inside the scroll view, per seat s: the row (kTagRow + s), its tinted part, the name label
    /// and the reward strip.
    static constexpr int kTagRow = 12027;
    static constexpr int kTagRowTint = 12037;
    static constexpr int kTagRowName = 12047;
    static constexpr int kTagRowReward = 12057;
    /// The buttons: share and OK.
    static constexpr int kTagShare = 12067;
    static constexpr int kTagOk = 12009;
    /// Children of the popup itself (z orders): the ornament, the particle effects, the pop labels.
    enum Z : int { kZOrnament = 12004, kZParticle = 12005, kZPopLabel = 12006 };
    /// Tags of the popup's own children: the shower and every firework, and every pop label.
    static constexpr int kTagParticle = 12005;
    static constexpr int kTagPopLabel = 12006;
    /// The tag of the tint of the player's row (a new tint replaces it).
    static constexpr int kTintActionTag = 0x4157;

    /// The rows: the first's top, the step between rows.
    static constexpr float kRowTop = -28;
    static constexpr float kRowStep = 170;
    /// Seconds from the animation's start: the first row shown (the last place), the player's
    /// place announced (with the tint and the particles), the place's jingle, the rewards.
    static constexpr float kRowsStart = 4.3f;
    static constexpr float kPlaceTime = 6.3f;
    static constexpr float kJingleTime = 8.1f;
    static constexpr float kRewardTime = 9.1f;
    /// How long after kRowsStart each row of the ranking appears (first place last).
    static constexpr float kRowDelays[4] = {2.8f, 2.5f, 1.0f, 0.0f};
    /// The pop labels' colour.
    static constexpr eng::Color3B kPopLabelColor{160, 0, 100};
    /// The crowns of the first three rows: gold, silver, bronze.
    static constexpr eng::Color3B kCrownColors[3] = {{255, 200, 5}, {224, 224, 248}, {226, 128, 90}};

    static CxUiAwardPopup* create();

    /// The window, its buttons (share wired to `share`), the room's name as title, the ornament,
    /// the rows and their animation. Nothing without a game.
    void build(CxMahoGame* game);
    /// Two unicorns in the house colour on either side of the window.
    void buildOrnament();
    /// One row per seat in ranking order into `parent`; the y below the last row (negative).
    float buildContents(const CxMahoGame& game, eng::Node* parent);
    /// Schedules the whole sequence (see the constants) and disables the menu until the rewards
    /// and level-ups have played.
    void setAnimation(const CxMahoGame& game, eng::Node* parent);
    /// The petal shower over the window when the player won something; fireworks for place 1.
    void addParticle(int32_t place, bool hasReward);
    /// One firework at a random place of the upper half, with its sound; the next one follows
    /// after 0.2 to 0.9 s, for as long as the popup lives.
    void addFirework();

    /// Shares the player's place: the picture shows the screen without the over decoration and
    /// the notification layer; a notice the platform gives is shown in a pop label.
    void share(const CxMahoGame& game);
    /// The picture a share would send now (the same band, decoration and notifications
    /// hidden); autoreleased, none when nothing can be captured.
    eng::Image* getSharePicture();
    /// The name of the pop label with a share's notice.
    static constexpr const char* kNoticeName = "share_notice";

    /// The seconds from the animation's start at which the menu is enabled again (0 before
    /// `setAnimation`).
    float getMenuEnableTime() const { return menuEnableTime_; }

    /// Whether a seat's game reward holds coins or a ticket (its row shows a reward strip).
    static bool hasItemReward(const CxMahoGame& game, uint32_t seat);
    /// The jingle of the player's place: the loss jingle without coins or a ticket, else the
    /// first's, the second's or the others'.
    static const char* getPlaceJingle(const CxMahoGame& game);

  protected:
    /// Return presses OK as Escape does.
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;

  private:
    /// Hides the over decoration and the notification layer for a picture; what it hid.
    std::vector<eng::Node*> hideForPicture();
    /// A pop label of a text into the popup at z kZPopLabel, removed once it has played.
    CxUiPopLabel* addPopLabel(const std::string& text, const std::string& textKey, bool fromLeft,
                              float fontSize, const ccx::CCxMargin& margin, float offsetY, float delay,
                              float duration);
    eng::Node* buildRow(const CxMahoGame& game, uint32_t seat, int row, float y, eng::Node* parent);
    eng::Node* buildRewardStrip(const CxMahoGame& game, uint32_t seat);

    float menuEnableTime_ = 0;
};
