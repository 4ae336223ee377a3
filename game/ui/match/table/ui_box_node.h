// One seat of the table: its box, match-state icons, hand list, the computer player's portrait,
// the declaration mark and the first-place crown, and the seat's moves.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "game/match/maho_box.h"

class CxMahoPlayer;
class CxUiMahoBox;
class CxUiMahoBoxSide;
class CxUiMahoHand;
class CxUiMahoPlayer;

namespace eng {
class Sprite;
}  // namespace eng

/// A plain node per seat, made by the board and driven by it. The human player's seat (0) is at
/// full size with an open box; the computer seats are at half size, face down, with a portrait.
class CxUiBoxNode : public eng::Node {
  public:
    enum Z : int { kZPortrait = 0, kZBox = 1, kZSide = 2, kZHand = 3, kZDeclaration = 4, kZCrown = 5 };
    /// Tags of the seat's moves, so a new one replaces the old.
    static constexpr int kMoveActionTag = 0x424F584D;
    static constexpr int kSwayActionTag = 0x424F5853;
    static constexpr int kFadeActionTag = 0x424F5846;
    /// Where the portrait stands above the box.
    static constexpr float kPortraitX = 0, kPortraitY = 260;
    /// Where a declaration mark flies to from the seat's centre.
    static constexpr float kDeclarationX = -170, kDeclarationY = 260;
    static constexpr const char* kCrownFrame = "gu_res_crown.png";
    static constexpr eng::Color3B kCrownColor{255, 200, 5};
    /// The crown stands this far left of the hand list's score.
    static constexpr float kCrownLeft = 80;

    static CxUiBoxNode* create();
    bool init() override;

    /// Builds the seat of `player` (its seat index picks the layout row): placed at the seat's
    /// start, the box disabled, the hand list hidden; a computer seat also gets its portrait,
    /// transparent.
    void setup(uint32_t roomId, const CxMahoPlayer* player);

    /// The portrait fades in from transparent over t.
    void runActionOfFadeInPlayer(float t);
    /// Moves to `pos` over t, eased in and out with rate 2.
    void runActionOfMovePlayer(float t, const eng::Vec2& pos);
    void runActionOfMovePlayerAndName(float t, const eng::Vec2& pos);
    /// Bobs up and down forever by d to d + 3 units, 8 to 12 s each way.
    void runActionOfSway(float d);

    /// Shows the box's match-state icons (made on first use).
    void setBoxState(const CxMahoBoxState& state);
    /// The euphoria (clausa) mark flying from the seat's centre to its corner; it replaces an
    /// earlier mark.
    void createEuphoriaIcon();
    void createClausaIcon();
    /// The first-place crown left of the hand list's score.
    void createCrown1st();

    uint32_t getSeat() const { return seat_; }
    CxUiMahoBox* getBox() const { return box_; }
    CxUiMahoBoxSide* getSide() const { return side_; }
    CxUiMahoHand* getHandView() const { return hand_; }
    CxUiMahoPlayer* getPortrait() const { return portrait_; }
    eng::Node* getDeclarationIcon() const { return declaration_; }
    eng::Sprite* getCrown() const { return crown_; }

  private:
    void setDeclarationIcon(eng::Node* icon);

    uint32_t seat_ = 0;
    // Children (owned by the node tree).
    CxUiMahoBox* box_ = nullptr;
    CxUiMahoBoxSide* side_ = nullptr;
    CxUiMahoHand* hand_ = nullptr;
    CxUiMahoPlayer* portrait_ = nullptr;
    eng::Node* declaration_ = nullptr;
    eng::Sprite* crown_ = nullptr;
};
