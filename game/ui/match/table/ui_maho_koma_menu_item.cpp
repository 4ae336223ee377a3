// The touchable koma of a box.
#include "game/ui/match/table/ui_maho_koma_menu_item.h"

#include "game/ui/match/table/ui_maho_koma.h"

// Builds the koma view first and hands it to the base menu item as its normal image, failing when
// no view can be made.
CxUiMahoKomaMenuItem* CxUiMahoKomaMenuItem::create(const CxMahoKoma& koma, uint32_t roomId) {
    return eng::createAutoreleased<CxUiMahoKomaMenuItem>(koma, roomId);
}

bool CxUiMahoKomaMenuItem::init(const CxMahoKoma& koma, uint32_t roomId) {
    koma_ = CxUiMahoKoma::create(koma, roomId);
    if (!koma_) return false;
    return initWithNormalSprite(koma_, nullptr);
}
