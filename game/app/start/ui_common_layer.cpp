// The base of the game's layers.
#include "game/app/start/ui_common_layer.h"

CxUiCommonLayer* CxUiCommonLayer::create() {
    return eng::createAutoreleased<CxUiCommonLayer>();
}
