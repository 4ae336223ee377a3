// The room panels: name, detail, reward, and their locked forms.
#include <string>

#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_room.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

using ccx::CCxNodeFactory;

namespace CxUiDesigner {
namespace {

// A panel's container: anchored at its bottom centre.
eng::Node* makeContainer() {
    // The anchor works on the content size, which is still zero here. Each panel therefore sets
    // the size last, when its width is known; without that the row would start at the caller's
    // point instead of being centred on it.
    CCxNodeFactory f;
    return f.typeNode().anchor(0.5f, 0).build();
}

// A node that could not be built counts as width 0, so the rest of a row still lines up without a
// check at each step.
float widthOf(const eng::Node* node) {
    return node ? node->getContentSize().width : 0;
}

// A caption-font label with anchor (0, 0): a literal text, or a text key when `isKey`.
eng::Node* addCaption(eng::Node* parent, const std::string& text, bool isKey, float x, float y,
                      const eng::Color3B& color, const eng::Vec2& anchor = eng::Vec2(0, 0)) {
    CCxNodeFactory f;
    f.typeLabelBMF(CxUiFont::kCaption);
    // Numbers and other ready text go in as they are; a key is looked up, so passing a key with
    // isKey false would show the key itself.
    if (isKey) {
        f.textres(text);
    } else {
        f.text(text);
    }
    return f.color(color).anchor(anchor).pos(x, y).build(parent);
}

eng::Node* addIconAt(eng::Node* parent, const std::string& frame, float x, float y,
                     const eng::Vec2& anchor = eng::Vec2(0, 0)) {
    CCxNodeFactory f;
    return f.typeSprite(frame).anchor(anchor).pos(x, y).build(parent);
}

// The room's name or place beside its icon on the base; the fx ring only on an open room.
eng::Node* roomNamePanel(const CxMahoRoom::Room& room, bool locked) {
    eng::Node* container = makeContainer();
    CCxNodeFactory f;
    // Base and label are both centred on y = 0 of the container, which keeps the text level with
    // the icon whatever their heights.
    eng::Node* base =
        f.typeSprite("cu_icon_base.png").pos(0, 0).anchor(0, 0.5f).color(kCxThemeColor).build(container);
    // Without a base the size is zero, and the label simply starts at x = 20.
    const eng::Size baseSize = base ? base->getContentSize() : eng::Size();
    if (base && !locked) {
        eng::Node* fx = f.typeSprite("cu_icon_base_fx.png").pos(55, 55).color(kCxThemeColor).build(base);
        if (fx) {
            // The ring turns 137 degrees in 0.3 s, speeding up, then rests 0.3 s. The turns add
            // up, to 137, 274, then 411, which is 51 past a full circle, so the ring does not stop
            // at the same few angles.
            fx->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::EaseIn::create(eng::RotateBy::create(0.3f, 137), 2.0f), eng::DelayTime::create(0.3f))));
        }
    }
    if (base) {
        addIconAt(base, locked ? "gu_btn_icon_lock.png" : room.getIconName(), 7, 6);
    }
    eng::Node* label = f.typeLabelTTF(CxUiFont::kText, 32)
                           .textres(locked ? room.getPlace() : room.getName())
                           .color(eng::Color3B::BLACK)
                           .anchor(0, 0.5f)
                           .pos(baseSize.width + 20, 0)
                           .build(container);
    // A base 110 wide with a label 200 wide gives 110 + 20 + 200 = 330; the 20 has to match the
    // gap used in the label's position.
    container->setContentSize(eng::Size(baseSize.width + 20 + widthOf(label), baseSize.height));
    return container;
}

}  // namespace

eng::Node* createRoomName(uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    // An id without a room gives null rather than an empty panel, as in the other room builders,
    // so callers check before adding it.
    return room ? roomNamePanel(*room, false) : nullptr;
}

eng::Node* createRoomNameLocked(uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    return room ? roomNamePanel(*room, true) : nullptr;
}

eng::Node* createRoomDetail(uint32_t roomId, bool compact, const eng::Color3B& color) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return nullptr;
    eng::Node* container = makeContainer();
    float x = 0;
    float y = 0;
    eng::Node* rounds = addCaption(container, std::to_string(room->rounds), false, 0, 0, color);
    // From here x is the right end of what has been laid out, and each piece is placed at x before
    // its width is added. In the compact form a number 20 wide puts "R" at 21; if that is 12 wide,
    // x becomes 21 + 12 + 8 = 41.
    x = widthOf(rounds) + (compact ? 1 : 5);
    eng::Node* unit = compact ? addCaption(container, "R", false, x, 0, color)
                              : addCaption(container, "txt_round", true, x, 0, color);
    x += widthOf(unit) + (compact ? 8 : 50);
    if (!compact) {
        x += widthOf(addCaption(container, "txt_charge", true, x, y, color));
    }
    // The order of this table is the order on screen; a further kind of fee needs just a row here.
    const struct {
        const char* icon;
        int32_t amount;
    } fees[] = {{"gu_coin_20.png", room->feeCoin},
                {"gu_ticket_20.png", room->feeTicket},
                {"gu_btally_20.png", room->feeBtally}};
    for (const auto& fee : fees) {
        // The check comes before the gap is added, so a fee of zero leaves no hole between its
        // neighbours.
        if (fee.amount == 0) continue;
        x += 8;
        x += widthOf(addIconAt(container, fee.icon, x, y + 4)) + 3;
        x += widthOf(addCaption(container, std::to_string(fee.amount), false, x, y, color));
    }
    if (compact) {
        x = 0;
        y += 24;  // the stars go on a second line above
    } else {
        x += 50;
        x += widthOf(addCaption(container, "txt_difficulty", true, x, y, color)) + 5;
    }
    for (int i = 0; i < room->difficulty; ++i) x += widthOf(addIconAt(container, "gu_star_20.png", x, y + 6));
    // The height is one 24-point line above the last y: 24 in the full form, 48 in the compact
    // one.
    container->setContentSize(eng::Size(x, y + 24));
    return container;
}

eng::Node* createRoomDetailLocked(uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return nullptr;
    eng::Node* container = makeContainer();
    eng::Node* level =
        addCaption(container, "LV." + std::to_string(room->level), false, 0, 0, eng::Color3B::BLACK);
    // If the level text is 60 wide, the coin goes to x = 100; with a coin 20 wide the amount
    // starts at 124.
    float x = widthOf(level) + 40;
    x += widthOf(addIconAt(container, "gu_coin_20.png", x, 4)) + 4;
    eng::Node* coins =
        addCaption(container, std::to_string(room->unlockCoins), false, x, 0, eng::Color3B::BLACK);
    container->setContentSize(eng::Size(x + widthOf(coins), 10));
    return container;
}

eng::Node* createRoomReward(uint32_t roomId, const eng::Color3B& color) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return nullptr;
    static const eng::Color3B kCrownColors[4] = {
        {255, 200, 5}, {224, 224, 248}, {226, 128, 90}, {255, 255, 255}};
    eng::Node* container = makeContainer();
    // The line y = 0 divides the panel: this caption is centred on it, the crowns stand just above
    // it, and the icons and amounts hang below it by their top anchors.
    float x = widthOf(addCaption(container, "txt_reward", true, 0, 0, color, eng::Vec2(0, 0.5f)));
    for (int place = 1; place <= 4; ++place) {
        const int32_t coins = room->rewardCoins[place - 1];
        // A place without coins is left out whole, with its crown and, for the first place, its
        // ticket; x stays put, so the next place closes the gap.
        if (coins < 1) continue;
        const float start = x + 30;
        float at = start;
        // The ticket moves only `at`; `start` keeps the group's left edge, which the crown needs
        // below.
        if (place == 1 && room->rewardTicket >= 1) {
            at += widthOf(addIconAt(container, "gu_ticket_20.png", start, -4, eng::Vec2(0, 1))) + 5;
        }
        const float coinWidth = widthOf(addIconAt(container, "gu_coin_20.png", at, -4, eng::Vec2(0, 1)));
        eng::Node* amount = addCaption(container, std::to_string(coins), false, at + coinWidth + 3, 0, color,
                                       eng::Vec2(0, 1));
        x = at + coinWidth + 3 + widthOf(amount);
        CCxNodeFactory f;
        // The crown needs the x just updated, the group's right edge. A group from 100 to 180 puts
        // it at 100 + 40 + 2 = 142, over the middle of ticket, coin and amount together.
        f.typeSprite("gu_res_crown_25.png").anchor(0.5f, 0).pos(start + (x - start) / 2 + 2, 2);
        f.color(kCrownColors[place - 1]).build(container);
    }
    container->setContentSize(eng::Size(x, 10));
    return container;
}

}  // namespace CxUiDesigner
