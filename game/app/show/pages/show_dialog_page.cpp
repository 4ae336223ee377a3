// The gallery's dialog pages.
#include "game/app/show/pages/show_dialog_page.h"

#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"

namespace {

// Only the last codes are kept, so a page left open for long keeps a short line.
constexpr size_t kEventTextLimit = 60;

}  // namespace

CxShowDialogPage* CxShowDialogPage::create(std::string_view caption, Builder builder) {
    return eng::createAutoreleased<CxShowDialogPage>(caption, std::move(builder));
}

bool CxShowDialogPage::init(std::string_view caption, Builder builder) {
    // An empty builder is refused here, which is why `openPopup` can call `builder_` without a
    // check.
    if (!builder || !CxShowPageScene::init(caption)) return false;
    builder_ = std::move(builder);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float top = getCaptionY();
    events_ = addReadout(kEvents, "events:", eng::Vec2(20, top - 34));
    below_ = addReadout(kBelow, "taps below: 0", eng::Vec2(20, top - 62));

    // The screen beneath: one button over the whole window.
    eng::Sprite* face = eng::Sprite::create();
    eng::MenuItem* below = eng::MenuItemSprite::create(face, nullptr, [this](eng::Ref*) { onBelow(); });
    // The face is a sprite without a picture, so the touch area is set by hand to the full window.
    below->setContentSize(eng::Size(screen->getWinWidth(), screen->getWinHeight()));
    below->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    below->setPosition(screen->getWinWidth() / 2, screen->getWinHeight() / 2);
    below->setName("below_button");
    getMenu()->addChild(below);
    addNote("once closed, a tap or Return opens it again",
            eng::Vec2(screen->getActiveCenterX(), screen->getActiveBottom() + 30), {0.5f, 0.5f}, 16);

    // Keys reach the page only while no popup keeps them.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::kEnter || key == eng::KeyCode::kSpace) openPopup();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void CxShowDialogPage::onEnter() {
    CxShowPageScene::onEnter();
    // The scene can enter more than once. Only the first entry opens the popup by itself; after
    // that it takes a tap or a key.
    if (opened_) return;
    opened_ = true;
    openPopup();
}

void CxShowDialogPage::openPopup() {
    // The first entry, taps and keys all come through here, and this guard keeps a second popup
    // from being stacked on the first. `onEvent` lifts it when the popup reports that it is
    // hidden.
    if (popup_) return;
    // The builder runs again for each opening, so every popup is a fresh one and no state is
    // carried over from the closed one.
    ccx::CCxPopupView* popup = builder_();
    if (!popup) return;
    popup->setName("popup");
    addChild(popup, kZPopup);
    popup_ = popup;
    // Set before `runShow`, so that codes sent while the popup is being shown reach the readout
    // too.
    popup->setEventCallback([this](ccx::CCxPopupView*, int code) { onEvent(code); });
    popup->runShow();
}

void CxShowDialogPage::onEvent(int code) {
    eventText_ += " " + std::to_string(code);
    // The oldest characters go first. One-digit codes take two characters each, so 30 of them fill
    // the 60; the next makes 62 and the first two are erased.
    if (eventText_.size() > kEventTextLimit) eventText_.erase(0, eventText_.size() - kEventTextLimit);
    if (events_) events_->setString("events:" + eventText_);
    // Hidden: the popup removes itself right after this call.
    if (code == ccx::CCxPopupView::kEventHidden) popup_ = nullptr;
}

void CxShowDialogPage::onBelow() {
    // The tap is counted even while a popup is up, although `openPopup` then does nothing. A
    // rising count under an open popup thus shows that the popup let a touch through.
    ++taps_;
    if (below_) below_->setString("taps below: " + std::to_string(taps_));
    openPopup();
}
