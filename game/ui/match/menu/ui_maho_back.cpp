// The round background: colour layer and tile spread.
#include "game/ui/match/menu/ui_maho_back.h"

#include "engine/core/ref.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/tile_spread.h"
#include "game/ui/match/fx/helper_fx.h"

namespace {

constexpr float kTileSpeed = 5;
constexpr float kTileAngle = 45;

}  // namespace

CxUiMahoBack* CxUiMahoBack::create() {
    return eng::createAutoreleased<CxUiMahoBack>();
}

// Fails only when the base layer does. A missing pattern still gives a usable background of plain
// colour, so users of `getInnerDecoration` must allow for null.
bool CxUiMahoBack::init() {
    if (!eng::Layer::init()) return false;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    // The window size is read once, here; nothing in this class resizes the layer later.
    color_ = eng::LayerColor::create(eng::Color4B(CxHelperFx::s_roomBackColor, 255), screen->getWinWidth(),
                                     screen->getWinHeight());
    addChild(color_, kZColor, kTagColor);
    decoration_ = ccx::CCxTileSpread::createWithSprite(kTile, kTileSpeed, kTileAngle);
    if (decoration_) {
        decoration_->setOpacity(kTileOpacity);
        decoration_->setColor(eng::Color3B::BLACK);
        // Cascading hands the spread's opacity (16 of 255, about 6 %) and its black tint down to
        // its child nodes.
        decoration_->setCascadeOpacityEnabled(true);
        decoration_->setCascadeColorEnabled(true);
        addChild(decoration_, kZDecoration);
    }
    return true;
}
