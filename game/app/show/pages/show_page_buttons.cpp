// Gallery pages "buttons" (both standard buttons, their captions, the lock after a press) and
// "toggles" (switches and a toggle of three items).
#include <memory>
#include <string>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_helpers.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Tags of the page's buttons that the control channel taps.
constexpr int kTagLocked = 1;
constexpr int kTagRepeatable = 2;
// `show` on the toggles page finds its toggles by these four tags, so they must stay distinct
// within that page's menu.
constexpr int kTagSound = 11;
constexpr int kTagMusic = 12;
constexpr int kTagFast = 13;
constexpr int kTagColours = 14;

// One placement of a caption to try out. `textPos` gives the side of the button on which the text
// goes, and (0, 0) stands for a button without text.
struct Caption {
    const char* note;
    eng::Vec2 textPos;
    eng::Vec2 at;  // from the top left of the kind's block
};

// Every place of a caption, on the square and on the round button.
void addCaptionBlock(CxShowPageScene* page, bool square, float top) {
    // The y offsets are negative because y grows upwards. With a block top of 890, "below" and
    // "none" sit at 890, "above" at 860, and "right" and "left" in a second row at 730.
    const Caption captions[] = {{"below", {0, -1.2f}, {90, 0}},
                                {"above", {0, 1.2f}, {320, -30}},
                                {"none", {0, 0}, {550, 0}},
                                {"right", {1.2f, 0}, {90, -160}},
                                {"left", {-1.2f, 0}, {550, -160}}};
    for (const Caption& c : captions) {
        // Only y is moved by the block's top; x is used as it stands in the table, so both blocks
        // share the same columns.
        const eng::Vec2 at(c.at.x, top + c.at.y);
        const bool none = c.textPos == eng::Vec2(0, 0);
        const char* text = none ? "" : "query_btn_yes";
        ccx::CCxMenuItemSprite* item =
            square ? CxUiDesigner::createButtonM(0, at, "gu_btn_icon_ok.png", text, c.textPos)
                   : CxUiDesigner::createButtonS(0, at, "gu_btn_icon_close.png", text, c.textPos);
        // Skipping the rest also leaves out the note, so no label stands beside a button that
        // could not be made.
        if (!item) continue;
        // The prefix keeps names apart between the blocks: the same placement is "m_left" on the
        // square button and "s_left" on the round one.
        item->setName(std::string(square ? "m_" : "s_") + c.note);
        page->getMenu()->addChild(item);
        // A caption under the button pushes the note down to 104 below the centre, clear of the
        // text; in the other cases 60 is enough.
        page->addNote(c.note, at + eng::Vec2(0, c.textPos.y < 0 ? -104 : -60), {0.5f, 0.5f}, 14);
    }
    page->addNote(square ? "createButtonM" : "createButtonS", eng::Vec2(20, top + 60), {0, 0.5f}, 16);
}

eng::Scene* buildButtonsPage() {
    CxShowPageScene* page = CxShowPageScene::create("standard buttons");
    if (!page) return nullptr;
    // Everything hangs from the caption's height. If that is 1000, the square buttons' rows are at
    // 890 and 730, the round ones' at 580 and 420, and the lock's row is at 260. Moving one block
    // means checking the gap to the next.
    const float top = page->getCaptionY();
    addCaptionBlock(page, true, top - 110);
    addCaptionBlock(page, false, top - 420);

    // The lock: a button that is not repeatable fires once in 1.5 s; a repeatable one each time.
    const float y = top - 740;
    eng::Label* fired = page->addReadout("fired", "fired: 0", eng::Vec2(20, y - 80));
    eng::Label* repeated =
        page->addReadout("fired_repeatable", "fired repeatable: 0", eng::Vec2(250, y - 80));
    // Each call makes a callback with a count of its own. The count sits behind a shared pointer
    // so that copies of the callback go on counting together, and so that the lambda can change it
    // without being mutable.
    auto counter = [](eng::Label* label, const std::string& what) {
        auto count = std::make_shared<int>(0);
        return [label, what, count](eng::Ref*) {
            ++*count;
            if (label) label->setString(what + std::to_string(*count));
        };
    };
    ccx::CCxMenuItemSprite* locked = CxUiDesigner::createButtonM(0, eng::Vec2(70, y), "gu_btn_icon_ok.png",
                                                                 "game_btn_ok", eng::Vec2(1.2f, 0));
    if (locked) {
        // The readout counts callbacks, not touches, so taps swallowed by the lock leave the
        // number where it is. Comparing it with the repeatable button's number makes the lock
        // visible.
        locked->setCallback(counter(fired, "fired: "));
        locked->setTag(kTagLocked);
        locked->setName("locked");
        page->getMenu()->addChild(locked);
    }
    // The last argument, true, is what makes this button repeatable; the locked one above leaves
    // it at its default.
    ccx::CCxMenuItemSprite* repeatable = CxUiDesigner::createButtonS(
        0, eng::Vec2(300, y), "gu_btn_icon_to_right.png", "result_btn_next", eng::Vec2(1.2f, 0), true);
    if (repeatable) {
        repeatable->setCallback(counter(repeated, "fired repeatable: "));
        repeatable->setTag(kTagRepeatable);
        repeatable->setName("repeatable");
        page->getMenu()->addChild(repeatable);
    }
    ccx::CCxMenuItemSprite* disabled =
        CxUiDesigner::createButtonM(0, eng::Vec2(560, y), "gu_btn_icon_record.png");
    // No callback and no tag are set, since this button is only there to be looked at.
    if (disabled) {
        disabled->setEnabled(false);
        disabled->setName("disabled");
        page->getMenu()->addChild(disabled);
    }
    page->addNote("disabled", eng::Vec2(560, y - 60), {0.5f, 0.5f}, 14);
    page->addNote("locked 1.5 s after it fires", eng::Vec2(20, y + 64), {0, 0.5f}, 15);
    page->addNote("repeatable", eng::Vec2(250, y + 64), {0, 0.5f}, 15);
    return page;
}

eng::Scene* buildTogglesPage() {
    CxShowPageScene* page = CxShowPageScene::create("toggles");
    if (!page) return nullptr;
    const float top = page->getCaptionY();
    // Created empty, because the toggles it reports on do not exist yet; the first `show` fills it
    // in.
    eng::Label* state = page->addReadout("toggles", "", eng::Vec2(20, top - 40));
    struct Switch {
        int tag;
        const char* off;
        const char* on;
        const char* note;
        float x;
    };
    // The off picture comes before the on picture in each row, the order in which
    // `createToggleSwitch` takes them.
    const Switch switches[] = {
        {kTagSound, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png", "sound", 110},
        {kTagMusic, "gu_btn_icon_music_off.png", "gu_btn_icon_music_on.png", "music", 260},
        {kTagFast, "gu_btn_icon_fastgame_off.png", "gu_btn_icon_fastgame_on.png", "fast game", 410},
    };
    eng::Menu* menu = page->getMenu();
    // Reads the state back from the menu on each call instead of keeping toggle pointers, so it
    // can be defined before any toggle is made. It holds copies of the two pointers because the
    // callbacks outlive this function. With sound at index 1 and the others at 0, the readout is
    // "selected: 1 0 0 0".
    auto show = [menu, state] {
        std::string text;
        for (int tag : {kTagSound, kTagMusic, kTagFast, kTagColours}) {
            auto* toggle = dynamic_cast<eng::MenuItemToggle*>(menu->getChildByTag(tag));
            // A toggle that is missing is left out without a gap, so the numbers after it move one
            // place to the left.
            if (toggle) text += (text.empty() ? "" : " ") + std::to_string(toggle->getSelectedIndex());
        }
        if (state) state->setString("selected: " + text);
    };
    const float y = top - 160;
    for (const Switch& s : switches) {
        eng::MenuItemToggle* toggle =
            CxUiDesigner::createToggleSwitch(0, eng::Vec2(s.x, y), kCxThemeColor, s.off, s.on);
        if (!toggle) continue;
        // Each toggle's callback gets its own copy of `show`, and a tap on any one of them
        // rewrites the whole line.
        toggle->setCallback([show](eng::Ref*) { show(); });
        toggle->setName(s.note);
        // The tag is given here, on adding; until then `show` cannot find the toggle.
        menu->addChild(toggle, 0, s.tag);
        page->addNote(s.note, eng::Vec2(s.x, y - 70), {0.5f, 0.5f}, 15);
    }
    // One sound switch turned on, as the settings open for a player who has sound.
    ccx::MenuToggle_setSelectedBoolean(menu, kTagSound, true, 0);

    // A toggle of three items in three colours, cycling on each tap.
    eng::MenuItemToggle* colours = CxUiDesigner::createToggle(0, eng::Vec2(110, y - 220));
    // The items are appended one after another, so the order of the calls below is the order of
    // the indices: the theme colour is 0, blue is 1 and orange is 2.
    if (colours) {
        CxUiDesigner::createToggleItem(colours, kCxThemeColor, "gu_btn_back.png", "gu_btn_icon_koma.png");
        CxUiDesigner::createToggleItem(colours, eng::Color3B(30, 60, 160), "gu_btn_back.png",
                                       "gu_btn_icon_koma.png");
        CxUiDesigner::createToggleItem(colours, eng::Color3B(200, 120, 0), "gu_btn_back.png",
                                       "gu_btn_icon_koma.png");
        colours->setCallback([show](eng::Ref*) { show(); });
        colours->setName("colours");
        menu->addChild(colours, 0, kTagColours);
        page->addNote("three items", eng::Vec2(110, y - 290), {0.5f, 0.5f}, 15);
    }
    // Disabled: the items darken by their disabled colour.
    eng::MenuItemToggle* off = CxUiDesigner::createToggleSwitch(
        0, eng::Vec2(260, y - 220), kCxThemeColor, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png");
    if (off) {
        off->setEnabled(false);
        off->setName("disabled");
        // Added without a tag, which keeps this toggle out of the readout.
        menu->addChild(off);
        page->addNote("disabled", eng::Vec2(260, y - 290), {0.5f, 0.5f}, 15);
    }
    // Called once by hand after the last toggle is in the menu; otherwise the line would stay
    // empty until the first tap.
    show();
    return page;
}

// Constructing this object at static initialisation is what registers the page, so nothing has to
// call this source by name.
const CxShowPageRegistration kButtonsPage{
    {"buttons", "both standard buttons with captions on every side, the 1.5 s lock and a disabled one",
     buildButtonsPage}};
const CxShowPageRegistration kTogglesPage{
    {"toggles", "the toggle switches (sound, music, fast game), a toggle of three items, a disabled one",
     buildTogglesPage}};

}  // namespace
