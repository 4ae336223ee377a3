// Gallery pages "tiles" (the match's tiled background) and "tiles_frame" (the same tile from the
// sheet, plain and fast, to watch the wrap).
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/tile_spread.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"

namespace {

constexpr const char* kTile = "gu_back03.png";

// The current room's table colour with the tile over it, black at 16 of 255, drifting 5 units a
// second up and to the right: the match screen's back.
eng::Scene* buildTilesPage() {
    CxShowPageScene* page = CxShowPageScene::create("");
    if (!page) return nullptr;
    const CxMahoRoom::Room* room =
        CxMahoRoom::getWithId(static_cast<uint32_t>(CxGameEntity::ref()->current_room_id));
    const eng::Color3B back =
        room ? eng::Color3B(room->color.r, room->color.g, room->color.b) : eng::Color3B(20, 100, 100);
    page->addChild(eng::LayerColor::create(eng::Color4B(back, 255)), 1, 0);
    ccx::CCxTileSpread* tiles = ccx::CCxTileSpread::createWithSprite(kTile, 5, 45);
    if (tiles) {
        tiles->setName("tiles");
        tiles->setCascadeOpacityEnabled(true);
        tiles->setCascadeColorEnabled(true);
        tiles->setColor(eng::Color3B::BLACK);
        tiles->setOpacity(16);
        page->addChild(tiles, 2);
    }
    page->addNote(
        "the match's back: the room's colour, the tile in black at 16 / 255, 5 units/s at 45 degrees",
        eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), page->getCaptionY()), {0.5f, 0.5f}, 16);
    return page;
}

// The tile from the sheet at full strength, fast and against the axes, so tiles leaving one edge
// are seen coming in at the other.
eng::Scene* buildTilesFramePage() {
    CxShowPageScene* page = CxShowPageScene::create("");
    if (!page) return nullptr;
    ccx::CCxTileSpread* tiles = ccx::CCxTileSpread::createWithSpriteFrame("ui_game.png", kTile, 80, 200);
    if (tiles) {
        tiles->setName("tiles");
        page->addChild(tiles, 2);
    }
    // The note on a dark strip, so it reads over the tiles.
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    eng::LayerColor* strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 160), screen->getWinWidth(), 40);
    strip->setPosition(0, page->getCaptionY() - 20);
    page->addChild(strip, 3);
    page->addNote("the tile from the sheet, 80 units/s at 200 degrees",
                  eng::Vec2(screen->getActiveCenterX(), page->getCaptionY()), {0.5f, 0.5f}, 18);
    return page;
}

const CxShowPageRegistration kTilesPage{
    {"tiles", "the match's tiled background: the room's colour and the tile drifting over it",
     buildTilesPage}};
const CxShowPageRegistration kTilesFramePage{
    {"tiles_frame", "the tiled background from the sheet, plain and fast, wrapping at the edges",
     buildTilesFramePage}};

}  // namespace
