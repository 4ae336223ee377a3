// The round's background: the room's colour over the whole window with a faint moving pattern.
#pragma once

#include "engine/scene/scene.h"

namespace ccx {
class CCxTileSpread;
}  // namespace ccx

/// A full-screen colour layer of the room's back colour (`CxHelperFx::s_roomBackColor`) and, in
/// front of it, the tile "gu_back03.png" spread over the screen, black at opacity 16, drifting at
/// 5 units a second along 45 degrees: the inner decoration the scene hides during the shuffle.
class CxUiMahoBack : public eng::Layer {
  public:
    static constexpr const char* kTile = "gu_back03.png";
    static constexpr uint8_t kTileOpacity = 16;
    enum Tag : int { kTagColor = 0 };
    enum Z : int { kZColor = 1, kZDecoration = 2 };

    static CxUiMahoBack* create();
    bool init() override;

    eng::LayerColor* getColorLayer() const { return color_; }
    /// The tiled pattern (none when its image is missing).
    ccx::CCxTileSpread* getInnerDecoration() const { return decoration_; }

  private:
    eng::LayerColor* color_ = nullptr;          // a child
    ccx::CCxTileSpread* decoration_ = nullptr;  // a child
};
