// The touchable koma of a box: a menu item whose image is a koma view.
#pragma once

#include <cstdint>

#include "framework/ui/menu_item_sprite.h"
#include "game/match/maho_koma.h"

class CxUiMahoKoma;

/// A `CCxMenuItemSprite` showing a `CxUiMahoKoma` as its normal image (so the item is the koma's
/// size, 120 x 120, centred on its place). It has no callback until its box gives it one.
class CxUiMahoKomaMenuItem : public ccx::CCxMenuItemSprite {
  public:
    /// An item showing `koma` (the empty koma shows the rear of the room).
    static CxUiMahoKomaMenuItem* create(const CxMahoKoma& koma, uint32_t roomId);
    using ccx::CCxMenuItemSprite::init;
    bool init(const CxMahoKoma& koma, uint32_t roomId);

    /// The koma view (the normal image).
    CxUiMahoKoma* getKoma() const { return koma_; }

  private:
    CxUiMahoKoma* koma_ = nullptr;  // the normal image, a child
};
