// Gallery page "basepos": where the node factory's 49 base positions land on this screen.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_factory.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"

namespace {

using ccx::NodeFactory::BasePos;

const eng::Color3B kMarkColor(255, 210, 90);
const eng::Color3B kBandColor(70, 20, 50);

// Marks every combination of the seven codes per axis: a node built by the factory at
// `basepos(h + 256 v)` with no offset, then one cross per point they land on and one label there
// listing the combinations ("h.v"), kept inside the screen.
eng::Scene* buildBasePosPage() {
    CxShowPageScene* page = CxShowPageScene::create("");
    if (!page) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    // The band below the active area, where the banner advertisement goes.
    eng::LayerColor* band = eng::LayerColor::create(eng::Color4B(kBandColor, 255), screen->getWinWidth(),
                                                    screen->getActiveBottom());
    page->addChild(band, CxShowPageScene::kZBack + 1);
    page->addNote("the band below the active area", eng::Vec2(screen->getActiveCenterX(), 80), {0.5f, 0.5f},
                  14);

    // The points, to the unit, with where exactly the first code landed and every code there.
    std::map<std::pair<long, long>, std::pair<eng::Vec2, std::vector<std::string>>> landed;
    ccx::CCxNodeFactory f;
    for (int v = 0; v < 7; ++v) {
        for (int h = 0; h < 7; ++h) {
            const BasePos code(static_cast<uint16_t>(h + 256 * v));
            eng::Node* node = f.typeNode().basepos(code).build(page, CxShowPageScene::kZPiece);
            if (!node) continue;
            node->setName("basepos_" + std::to_string(code.value));
            const eng::Vec2 at = node->getPosition();
            auto& place = landed[{std::lround(at.x), std::lround(at.y)}];
            if (place.second.empty()) place.first = at;
            place.second.push_back(std::to_string(h) + "." + std::to_string(v));
        }
    }
    // Within half a unit of an edge counts as on it.
    const float right = screen->getWinWidth() - 0.5f;
    const float top = screen->getWinHeight() - 0.5f;
    for (const auto& [point, place] : landed) {
        const auto& [at, codes] = place;
        page->addCross(at, kMarkColor, 10);
        // Three codes a line; the label opens away from the edges it sits on.
        std::string text;
        for (size_t i = 0; i < codes.size(); ++i) {
            text += codes[i];
            text += (i + 1 == codes.size()) ? "" : (i % 3 == 2 ? "\n" : "  ");
        }
        const eng::Vec2 anchor(at.x <= 0.5f    ? 0.0f
                               : at.x >= right ? 1.0f
                                               : 0.5f,
                               at.y <= 0.5f  ? 0.0f
                               : at.y >= top ? 1.0f
                                             : -0.15f);
        const eng::Vec2 nudge(at.x <= 0.5f ? 6.0f : at.x >= right ? -6.0f : 0.0f, at.y >= top ? -4.0f : 4.0f);
        eng::Label* label = page->addNote(text, at + nudge, anchor, 18, kMarkColor);
        if (label)
            label->setName("landed_" + std::to_string(point.first) + "_" + std::to_string(point.second));
    }
    page->addNote("h.v = horizontal and vertical code of basepos(h + 256 v)",
                  eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY() - 200));
    page->addNote("0 none  1 centre  2 scaled centre  3 min  4 max  5 active min  6 active max",
                  eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY() - 230), {0.5f, 0.5f}, 16);
    return page;
}

const CxShowPageRegistration kBasePosPage{
    {"basepos", "the node factory's 7 x 7 base positions, each marked where it lands", buildBasePosPage}};

}  // namespace
