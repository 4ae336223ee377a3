// The award window: its window and buttons, the ornament, the share and the keys.
#include "game/ui/meta/award/ui_award_popup.h"

#include <vector>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/share/sns_kind.h"
#include "framework/ui/node_factory.h"
#include "game/app/share/helper_sns.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/award/ui_award_files.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

using namespace CxUiAwardFiles;

const eng::Size kWindowSize(413, 720);
const eng::Size kButtonSize(120, 110);

// The notice of a share: a ribbon from the left across the middle of the window, for 5 s.
constexpr float kNoticeFontSize = 20;
constexpr float kNoticeDuration = 5.0f;

}  // namespace

// The new popup is autoreleased and empty: add it to a parent to keep it, then call build().
CxUiAwardPopup* CxUiAwardPopup::create() {
    return eng::createAutoreleased<CxUiAwardPopup>();
}

// The order matters: buildContents() creates the rows that setAnimation() looks up by tag, and its
// returned y sizes the scroll view at the end. Without a scroll view the window, buttons and
// ornament remain, but no sequence runs and the menu is not disabled. The callback of OK is left
// to the opener.
void CxUiAwardPopup::build(CxMahoGame* game) {
    if (!game) return;
    const WindowStyle window(kWindowSize);
    MenuStyle menu(kButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    ButtonStyle shareButton(kTagShare, kCxThemeColor, kIconShare, "", eng::Vec2::ZERO, false);
    shareButton.image = kButtonSmall;
    menu.items.push_back(shareButton);
    menu.items.emplace_back(kTagOk, kCxThemeColor, kIconOk, "", eng::Vec2::ZERO, false);
    menu.items.emplace_back(-1);  // a spacer keeps the third place of the row
    buildNodes(&window, &menu);
    // The popup lives no longer than the scene that holds the game.
    setButtonCallback(kTagShare, [this, game](eng::Ref*) { share(*game); });
    setTitle(game->getRoomName());
    buildOrnament();
    eng::ui::ScrollView* scroll = createScrollView();
    if (!scroll) return;
    // Four rows give -28 - 4 * 170 = -708, the depth the inner container has to cover.
    const float y = buildContents(*game, scroll);
    setAnimation(*game, scroll);
    setInnerSizeAndRaiseChildren(y);
    setCommonScrollView();
}

// Both sprites hang on one node, which gives them a shared z order in the popup.
void CxUiAwardPopup::buildOrnament() {
    ccx::CCxNodeFactory f;
    eng::Node* ornament = f.typeNode().build(this, kZOrnament);
    if (!ornament) return;
    const ccx::NodeFactory::BasePos centre(ccx::NodeFactory::Center, ccx::NodeFactory::Center);
    f.typeSprite(kUnicorn).basepos(centre).pos(-220, 250).color(kCxThemeColor).build(ornament, 1);
    f.typeSprite(kUnicorn).basepos(centre).pos(215, 120).color(kCxThemeColor).flip_x(true).build(ornament, 1);
}

std::vector<eng::Node*> CxUiAwardPopup::hideForPicture() {
    // The picture shows the window and its back, not the decoration over the screen nor the
    // notifications above every screen.
    std::vector<eng::Node*> hidden;
    // Records just the nodes that were visible, so showing the returned list again cannot reveal
    // one that was already hidden. It accepts null, which the notification node may be.
    auto hide = [&hidden](eng::Node* node) {
        if (!node || !node->isVisible()) return;
        node->setVisible(false);
        hidden.push_back(node);
    };
    // The decoration is a sibling of the popup under the scene, so the search goes through the
    // parent's children and is skipped while the popup has none.
    if (eng::Node* screen = getParent()) {
        for (eng::Node* child : screen->getChildren()) {
            if (dynamic_cast<CxUiOverDecor*>(child)) hide(child);
        }
    }
    hide(eng::Director::getInstance()->getNotificationNode());
    return hidden;
}

// The hidden nodes come back before the return, also when there is no picture, so the caller has
// nothing to restore.
eng::Image* CxUiAwardPopup::getSharePicture() {
    const std::vector<eng::Node*> hidden = hideForPicture();
    eng::Image* picture = CxHelperSns::getAwardPicture();
    for (eng::Node* node : hidden) node->setVisible(true);
    return picture;
}

// The decoration and notifications are hidden just for the send call and shown again before the
// notice is handled. An empty notice ends here and leaves an earlier notice label in place; a new
// one first removes the labels of that name, so notices do not overlap.
void CxUiAwardPopup::share(const CxMahoGame& game) {
    const std::vector<eng::Node*> hidden = hideForPicture();
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnAward(ccx::CCxSnsShare, game);
    for (eng::Node* node : hidden) node->setVisible(true);

    const std::string notice = result.getNoticeText();
    if (notice.empty()) return;
    while (eng::Node* old = getChildByName(kNoticeName)) old->removeFromParent();
    if (CxUiPopLabel* label = addPopLabel(notice, result.noticeKey, true, kNoticeFontSize, ccx::CCxMargin(),
                                          0, 0, kNoticeDuration))
        label->setName(kNoticeName);
}

// Enter is turned into Back before the base class looks up the button, so both keys give the same
// one; other keys pass through unchanged.
eng::MenuItem* CxUiAwardPopup::getKeyButton(eng::KeyCode key) {
    if (key == eng::KeyCode::kEnter) key = eng::KeyCode::kBack;
    return CxUiWindowPopup::getKeyButton(key);
}
