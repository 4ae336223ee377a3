// The gallery page's scene.
#include "game/app/show/pages/show_page_scene.h"

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_factory.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// The sheet of the game's house pieces; every page shows some of them.
constexpr const char* kSheet = "ui_game";

}  // namespace

CxShowPageScene* CxShowPageScene::create(std::string_view caption) {
    return eng::createAutoreleased<CxShowPageScene>(caption);
}

bool CxShowPageScene::init(std::string_view caption) {
    // The base scene has to be set up before children are added; if it fails, nothing of the page
    // is made.
    if (!CxUiCommonScene::init()) return false;
    // Loaded during init, so that a page builder can make sprites by frame name as soon as
    // create() has returned.
    ccx::CCxNodeFactory::spriteframe(kSheet);
    addChild(eng::LayerColor::create(eng::Color4B(kBackColor, 255)), kZBack);
    // An empty caption adds no label, but getCaptionY() stays the same, so a page's layout does
    // not depend on having one.
    if (!caption.empty()) {
        eng::Label* label = addNote(caption, eng::Vec2(20, getCaptionY()), eng::Vec2(0, 0.5f), 22);
        if (label) label->setName("caption");
    }
    return true;
}

float CxShowPageScene::getCaptionY() const {
    return ccx::CCxScreenUtils::ref()->getActiveTop() - 24;
}

eng::Label* CxShowPageScene::addNote(std::string_view text, const eng::Vec2& pos, const eng::Vec2& anchor,
                                     float size, const eng::Color3B& color) {
    eng::Label* label = eng::Label::createWithTTF(text, CxUiFont::kText, size);
    // On failure nothing is added to the page and the caller gets nullptr, which init and
    // addReadout check before naming the label.
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(pos);
    label->setColor(color);
    addChild(label, kZNote);
    return label;
}

eng::Label* CxShowPageScene::addReadout(std::string_view name, std::string_view text, const eng::Vec2& pos) {
    eng::Label* label = addNote(text, pos, eng::Vec2(0, 0.5f), 20, eng::Color3B(255, 236, 160));
    if (label) label->setName(name);
    return label;
}

eng::Menu* CxShowPageScene::getMenu() {
    // Later calls return the same menu, so all buttons of a page share it. The page holds it as a
    // child; menu_ only remembers where it is.
    if (!menu_) {
        menu_ = eng::Menu::create();
        // At the origin, a button's position in the menu equals its position on the page.
        menu_->setPosition(0, 0);
        menu_->setName("page_menu");
        addChild(menu_, kZMenu);
    }
    return menu_;
}

eng::Node* CxShowPageScene::addOutline(const eng::Rect& rect, const eng::Color3B& color, int z, float width) {
    eng::Node* outline = eng::Node::create();
    const eng::Color4B line(color, 255);
    const float w = rect.size.width;
    const float h = rect.size.height;
    // Bottom, top, left and right bars, all inside the rectangle. For 100 by 40 with width 1 the
    // top bar starts at y 39 and the right one at x 99. The bars overlap at the corners, which
    // does not show because the colour is opaque.
    const eng::Rect sides[] = {
        {0, 0, w, width}, {0, h - width, w, width}, {0, 0, width, h}, {w - width, 0, width, h}};
    for (const eng::Rect& side : sides) {
        eng::LayerColor* bar = eng::LayerColor::create(line, side.size.width, side.size.height);
        bar->setPosition(side.origin);
        outline->addChild(bar);
    }
    // The bars are placed relative to this node, so moving it moves the whole outline.
    outline->setPosition(rect.origin);
    addChild(outline, z);
    return outline;
}

eng::Node* CxShowPageScene::addCross(const eng::Vec2& point, const eng::Color3B& color, float arm, int z) {
    eng::Node* cross = eng::Node::create();
    const eng::Color4B line(color, 255);
    // The extra 1 is the centre itself: an arm of 8 gives a bar 17 long that starts at -8, with 8
    // on either side of the middle unit.
    eng::LayerColor* across = eng::LayerColor::create(line, 2 * arm + 1, 1);
    across->setPosition(-arm, 0);
    eng::LayerColor* up = eng::LayerColor::create(line, 1, 2 * arm + 1);
    up->setPosition(0, -arm);
    cross->addChild(across);
    cross->addChild(up);
    cross->setPosition(point);
    addChild(cross, z);
    return cross;
}
