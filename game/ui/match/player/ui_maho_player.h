// A computer player's plate at the table: the portrait standing on the name label.
#pragma once

#include "engine/scene/node.h"

class CxMahoPlayer;

namespace eng {
class Sprite;
}  // namespace eng

namespace ccx {
class CCxLabelFrame;
}  // namespace ccx

/// The player's name on a label frame in the player's colour (centred on the node's origin, at
/// twice its size) with the portrait, tinted alike, standing behind it. Opacity cascades through
/// the whole plate, so fading the node fades both.
class CxUiMahoPlayer : public eng::Node {
  public:
    static constexpr const char* kNameFrame = "gu_label_frame9.png";
    static constexpr float kNameScale = 2.0f;
    /// How far the portrait's feet go down behind the name label, from its half height.
    static constexpr float kPortraitOverlap = 12.0f;
    /// The label in front of the portrait.
    enum Z : int { kZPortrait = 0, kZName = 1 };

    static CxUiMahoPlayer* create();
    bool init() override;

    /// Builds the plate of the player (its name, portrait frame and colour); a second call
    /// replaces the first plate. Nothing for none.
    void setup(const CxMahoPlayer* player);

    eng::Sprite* getPortrait() const { return portrait_; }
    ccx::CCxLabelFrame* getNameLabel() const { return name_; }

  private:
    eng::Sprite* portrait_ = nullptr;     // a child
    ccx::CCxLabelFrame* name_ = nullptr;  // a child
};
