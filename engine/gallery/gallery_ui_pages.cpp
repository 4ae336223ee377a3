// The gallery's pages of menus, scroll views and clipping.
#include "engine/gallery/gallery_ui_pages.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/gallery/gallery_ui_common.h"
#include "engine/menu/menu.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/clipping_rectangle_node.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace gallery {
namespace {

using namespace eng;

// Fills a given scene with demos of menus, scroll views and clipping, one public function per
// page. These functions build their nodes once and return; afterwards looping actions and
// callbacks do the work. On the menu and scroll pages the callbacks report through a status label
// at the top, captured by pointer and tested because it is null without a font. Tiles come from
// the sprite frame cache by name, so their frames must be loaded before a page is built.
Sprite* tile(int i) {
    return Sprite::createWithSpriteFrameName("tile_" + std::to_string(i % 5) + ".png");
}

// Gives null without a font or a label, and callers then drop the item. The callback may be null,
// as it is for the faces of the toggles.
MenuItemLabel* labelItem(const Assets& assets, const std::string& text, MenuItem::Callback callback) {
    if (assets.ttf.empty()) return nullptr;
    Label* label = Label::createWithTTF(text, assets.ttf, 30);
    return label ? MenuItemLabel::create(label, std::move(callback)) : nullptr;
}

// An outline of a rectangle, four thin bars.
void outline(Node* parent, const Rect& r, const Color4B& color, int z = 10) {
    // The bars lie inside the rectangle, so the outline doesn't enlarge it: for a top edge at 840
    // the upper bar starts at 838 and is 2 high.
    const Rect bars[4] = {{r.getMinX(), r.getMinY(), r.size.width, 2},
                          {r.getMinX(), r.getMaxY() - 2, r.size.width, 2},
                          {r.getMinX(), r.getMinY(), 2, r.size.height},
                          {r.getMaxX() - 2, r.getMinY(), 2, r.size.height}};
    for (const Rect& b : bars) {
        LayerColor* bar = LayerColor::create(color, b.size.width, b.size.height);
        bar->setPosition(b.origin);
        parent->addChild(bar, z);
    }
}

}  // namespace

// --- Menus ---------------------------------------------------------------------------------------

void menusPage(Scene* scene, const Assets& assets) {
    Label* status = caption(scene, assets, "tap an item", 24, Vec2(kPageWidth / 2, 880));
    auto say = [status](const std::string& text) {
        if (status) status->setString(text);
    };
    Menu* menu = Menu::create();
    scene->addChild(menu);

    // Label items, one of them disabled (grey, never fires).
    const char* names[] = {"Start", "Options", "Disabled"};
    for (int i = 0; i < 3; ++i) {
        // The array of names is captured by value; its pointers lead to string literals, so they
        // stay valid after this function has returned.
        MenuItemLabel* item =
            labelItem(assets, names[i], [say, i, names](Ref*) { say(std::string(names[i]) + " fired"); });
        if (!item) continue;
        item->setPosition(160, 780 - 70 * i);
        if (i == 2) item->setEnabled(false);
        menu->addChild(item);
    }
    // Sprite items: normal, selected (another tile) and disabled pictures.
    for (int i = 0; i < 3; ++i) {
        Sprite* normal = tile(i);
        if (!normal) continue;
        Sprite* selected = tile(i + 1);
        // The pressed look differs twice, by the next tile's picture and by a slightly larger
        // size.
        selected->setScale(1.15f);
        Sprite* disabled = tile(i);
        disabled->setColor(Color3B(90, 90, 90));
        auto* item = MenuItemSprite::create(
            normal, selected, disabled, [say, i](Ref*) { say("tile " + std::to_string(i + 1) + " fired"); });
        item->setPosition(400 + 80 * i, 760);
        if (i == 2) item->setEnabled(false);
        menu->addChild(item);
    }
    caption(scene, assets, "label, sprite and disabled items", 18, Vec2(kPageWidth / 2, 600),
            Color3B(200, 200, 200));

    // Toggles: each tap shows the next sub-item, then calls back with it shown.
    const char* settings[] = {"Sound", "Music", "Fast game"};
    for (int i = 0; i < 3; ++i) {
        // The two faces carry no callback of their own; the toggle that holds them reports the
        // change. Their order fixes the meaning of the index: 0 is off, 1 is on.
        MenuItemLabel* off = labelItem(assets, std::string(settings[i]) + ": off", nullptr);
        MenuItemLabel* on = labelItem(assets, std::string(settings[i]) + ": on", nullptr);
        if (!off || !on) continue;
        on->setColor(Color3B(255, 200, 230));
        auto* toggle = MenuItemToggle::createWithCallback(
            [say, i, settings](Ref* sender) {
                const unsigned index = static_cast<MenuItemToggle*>(sender)->getSelectedIndex();
                say(std::string(settings[i]) + (index ? " on" : " off"));
            },
            off, on);
        toggle->setPosition(kPageWidth / 2, 520 - 70 * i);
        // Music starts on, so its first tap turns it off.
        if (i == 1) toggle->setSelectedIndex(1);
        menu->addChild(toggle);
    }
    // A toggle of pictures that cycles through all five tiles.
    std::vector<MenuItem*> tiles;
    for (int i = 0; i < 5; ++i) {
        if (Sprite* t = tile(i)) tiles.push_back(MenuItemSprite::create(t));
    }
    if (!tiles.empty()) {
        auto* cycle = MenuItemToggle::createWithCallback(
            [say](Ref* sender) {
                // The index counts from 0 and the message from 1, so the first picture reads 1 of
                // 5.
                say("tile toggle: " +
                    std::to_string(static_cast<MenuItemToggle*>(sender)->getSelectedIndex() + 1) + " of 5");
            },
            tiles);
        cycle->setPosition(kPageWidth / 2, 240);
        menu->addChild(cycle);
    }
    caption(scene, assets, "toggles cycle through their sub-items", 18, Vec2(kPageWidth / 2, 170),
            Color3B(200, 200, 200));
}

// --- Scroll views --------------------------------------------------------------------------------

void scrollPage(Scene* scene, const Assets& assets) {
    Label* status =
        caption(scene, assets, "drag the list; tap a row's button", 22, Vec2(kPageWidth / 2, 900));
    constexpr int kRows = 30;
    constexpr float kRow = 80.0f;
    ui::ScrollView* list = ui::ScrollView::create();
    list->setContentSize(Size(520, 560));
    list->setPosition(60, 300);
    // 30 rows of 80 make 2400 inside a window of 560, which leaves 1840 to scroll.
    list->setInnerContainerSize(Size(520, kRows * kRow));
    list->setBounceEnabled(true);
    list->setBackGroundColor(Color3B(50, 40, 56));
    list->setScrollBarWidth(6);
    list->setScrollBarPositionFromCornerForVertical(Vec2(6, 20));
    list->setScrollBarColor(Color3B(154, 0, 112));
    list->setScrollBarOpacity(255);
    list->setScrollBarAutoHideEnabled(false);
    for (int i = 0; i < kRows; ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(500, kRow - 8));
        // The y axis points up, so the rows are numbered from the top by counting backwards: row 1
        // sits at 29 * 80 + 4 = 2324 and row 30 at 4. Rows are 72 high, and the 4 splits the spare
        // 8 above and below.
        row->setPosition(10, (kRows - 1 - i) * kRow + 4);
        row->setBackGroundColor(i % 2 ? Color3B(70, 50, 76) : Color3B(90, 64, 96));
        caption(row, assets, "Row " + std::to_string(i + 1), 24, Vec2(90, (kRow - 8) / 2));
        ui::Button* button = frameButton(assets, "Open", Size(150, 56));
        button->setPosition(Vec2(400, (kRow - 8) / 2));
        button->addClickEventListener([status, i](Ref*) {
            if (status) status->setString("row " + std::to_string(i + 1) + " clicked");
        });
        row->addChild(button);
        list->addChild(row);
    }
    // Only reaching an end changes the status; other scroll events leave the last message
    // standing.
    list->addEventListener([status](Ref*, ui::ScrollView::EventType type) {
        if (!status) return;
        if (type == ui::ScrollView::EventType::kScrollToBottom) status->setString("reached the bottom");
        if (type == ui::ScrollView::EventType::kScrollToTop) status->setString("reached the top");
    });
    scene->addChild(list);
    // Show it moving: an animated scroll a little way down.
    list->scrollToPercentVertical(20.0f, 1.0f, true);

    // A horizontal strip of tiles.
    ui::ScrollView* strip = ui::ScrollView::create();
    strip->setDirection(ui::ScrollView::Direction::kHorizontal);
    strip->setContentSize(Size(520, 110));
    strip->setPosition(60, 120);
    // 20 tiles 70 apart plus 20 make 1420. The first centre is at 45 and the last at 1375, so the
    // margins match at both ends; change the three numbers together.
    strip->setInnerContainerSize(Size(20 * 70 + 20, 110));
    strip->setBackGroundColor(Color3B(40, 30, 46));
    strip->setScrollBarAutoHideEnabled(false);
    for (int i = 0; i < 20; ++i) {
        if (Sprite* t = tile(i)) {
            t->setPosition(45 + 70 * i, 60);
            strip->addChild(t);
        }
    }
    scene->addChild(strip);
    caption(scene, assets, "a horizontal strip", 18, Vec2(kPageWidth / 2, 250), Color3B(200, 200, 200));
}

// --- Clipping ------------------------------------------------------------------------------------

void clippingPage(Scene* scene, const Assets& assets) {
    caption(scene, assets, "nested clips: the inner one shows the overlap", 20, Vec2(kPageWidth / 2, 900));
    // Spinning tiles in an outer clip; an inner clip, overlapping its corner, shows them tinted.
    const Rect outerRect(60, 480, 360, 360), innerRect(300, 380, 280, 280);
    auto* outer = ClippingRectangleNode::create(outerRect);
    scene->addChild(outer);
    // The fills are as large as the page on purpose, so that the clip alone decides where they
    // end.
    outer->addChild(LayerColor::create(Color4B(60, 30, 70, 255), kPageWidth, kPageHeight));
    auto* inner = ClippingRectangleNode::create(innerRect);
    outer->addChild(inner, 1);
    inner->addChild(LayerColor::create(Color4B(0, 90, 120, 255), kPageWidth, kPageHeight));
    for (int i = 0; i < 12; ++i) {
        for (Node* holder : {static_cast<Node*>(outer), static_cast<Node*>(inner)}) {
            // A node can have only one parent, so both clips get their own copy, with the same
            // place and speed.
            Sprite* t = tile(i);
            if (!t) continue;
            Node* arm = Node::create();
            arm->setPosition(300, 620);
            arm->setRotation(30.0f * i);
            // The tile is set off from the arm's origin, so turning the arm swings it in a circle.
            // The radius cycles through 60, 80, 100 and 120; i = 5 gives 80, starting at 150
            // degrees.
            t->setPosition(0, 60.0f + 20.0f * (i % 4));
            arm->addChild(t);
            if (holder == inner) t->setColor(Color3B(140, 255, 255));
            holder->addChild(arm, 2);
            arm->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
        }
    }
    // The outlines belong to the scene and not to the clips, so they are drawn whole.
    outline(scene, outerRect, Color4B(255, 255, 255, 200));
    outline(scene, innerRect, Color4B(0, 223, 255, 255));

    // Layouts: the same wandering tile, clipped on the left and not on the right.
    caption(scene, assets, "layout clipping on", 18, Vec2(170, 330), Color3B(200, 200, 200));
    caption(scene, assets, "off", 18, Vec2(470, 330), Color3B(200, 200, 200));
    for (int side = 0; side < 2; ++side) {
        ui::Layout* layout = ui::Layout::create();
        layout->setContentSize(Size(220, 200));
        layout->setPosition(60 + side * 300, 90);
        layout->setBackGroundColor(Color3B(80, 60, 90));
        layout->setClippingEnabled(side == 0);
        scene->addChild(layout);
        if (Sprite* t = tile(side + 1)) {
            t->setScale(1.5f);
            t->setPosition(110, 100);
            layout->addChild(t);
            // The moves add up to zero, 140 - 280 + 140 across and 60 - 60 up, so the loop doesn't
            // drift. From x = 110 the tile reaches 250 and then -30, past both sides of the 220
            // wide layout, which is what shows the clipping.
            t->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.2f, Vec2(140, 60)), MoveBy::create(1.2f, Vec2(-280, -60)),
                                 MoveBy::create(1.2f, Vec2(140, 0)), nullptr)));
        }
    }
}

}  // namespace gallery
