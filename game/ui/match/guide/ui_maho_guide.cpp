// The tutorial guide: its navigation through the page table, the pages on screen and the backdrop.
#include "game/ui/match/guide/ui_maho_guide.h"

#include <cmath>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_factory_layer.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

using ccx::NodeFactory::ScaledCenter;

// Offsets of the page table are from the active area's centre, stretched with the screen.
const ccx::NodeFactory::BasePos kFromCentre(ScaledCenter, ScaledCenter);

// The ribbon: its stretchable centre and the room around the text (top, bottom, left, right).
const eng::Rect kRibbonInsets(10, 8, 72, 48);
const ccx::CCxMargin kRibbonMargin(12, 20, 24, 32);
// The OK button: left of the first text by this much, and this far beyond it plus half its height.
constexpr float kButtonShiftX = -5;
constexpr float kButtonGap = 80;
// Its caption under it, and the star glow behind it.
const eng::Vec2 kButtonTextPos(0, -1.0f);
const eng::Vec2 kStarPos(45, 47);

constexpr float kPi = 3.14159265358979f;

}  // namespace

CxUiMahoGuide* CxUiMahoGuide::create() {
    return eng::createAutoreleased<CxUiMahoGuide>();
}

bool CxUiMahoGuide::init() {
    if (!ccx::CCxTouchableView::init()) return false;
    setBlockKeys(true);
    setTouchListener(true);
    return true;
}

// --- Page navigation -----------------------------------------------------------------------------

bool CxUiMahoGuide::isPreOpen() const {
    return currentPage_ == -1;
}

bool CxUiMahoGuide::isFinished() const {
    return currentPage_ > kLastPage;
}

void CxUiMahoGuide::seekFirstPage() {
    currentPage_ = 0;
    seekPageInChapter();
}

void CxUiMahoGuide::seekPageInChapter() {
    // Continuation pages belong to no chapter (not even to a guide set to kContinuation), so the
    // search stops only on a chapter page of this guide, or past the end.
    auto matches = [this](int index) {
        const int chapter = getPage(index).chapter;
        return chapter != kContinuation && chapter == chapter_;
    };
    while (currentPage_ >= 0 && currentPage_ <= kLastPage && !matches(currentPage_)) ++currentPage_;
}

bool CxUiMahoGuide::isShowableNext(int stockCount) const {
    return currentPage_ >= 0 && currentPage_ <= kLastPage && getPage(currentPage_).stockLimit >= stockCount;
}

bool CxUiMahoGuide::isChapterHead() const {
    return currentPage_ >= 0 && currentPage_ <= kLastPage &&
           getPage(currentPage_).stockLimit != kContinuation;
}

void CxUiMahoGuide::setNextPage() {
    if (currentPage_ > kLastPage) return;
    const int left = currentPage_;
    ++currentPage_;
    if (left == kLastPage) return;
    // A chapter page may be another chapter's: go on to this guide's next one.
    if (getPage(currentPage_).stockLimit != kContinuation) seekPageInChapter();
}

// --- On screen -----------------------------------------------------------------------------------

eng::Node* CxUiMahoGuide::getPageNode() const {
    return getChildByTag(kTagPage);
}

ccx::CCxMenuItemSprite* CxUiMahoGuide::getOkButton() const {
    eng::Node* page = getPageNode();
    if (!page) return nullptr;
    eng::Node* menu = page->getChildByTag(CxUiTag::kMenu);
    return menu ? ccx::Node_getChild<ccx::CCxMenuItemSprite>(menu, CxUiTag::kButton, ccx::CCxUi::Mode_Direct)
                : nullptr;
}

eng::Node* CxUiMahoGuide::addItem(eng::Node* page, const Item& item) {
    switch (item.kind) {
        case Item::kText: {
            ccx::CCxNodeFactoryFrame f;
            f.typeLabelFrame(kRibbonFrame, CxUiFont::kText, kRibbonFontSize)
                .cap_insets(kRibbonInsets)
                .margin(kRibbonMargin)
                .subcolor(kGuideColor)
                .textres(item.name)
                .basepos(kFromCentre)
                .pos(item.offset)
                .rotation(item.angle);
            return f.build(page);
        }
        case Item::kSprite: {
            ccx::CCxNodeFactory f;
            f.typeSprite(item.name).basepos(kFromCentre).pos(item.offset).rotation(item.angle);
            return f.build(page);
        }
        case Item::kArrow: {
            ccx::CCxNodeFactory f;
            f.typeSprite(kArrowImage)
                .basepos(kFromCentre)
                .pos(item.offset)
                .rotation(item.angle)
                .color(kGuideColor);
            eng::Node* arrow = f.build(page);
            if (!arrow) return nullptr;
            // Back and forth along the way it points.
            const float a = item.angle * kPi / 180.0f;
            const eng::Vec2 rest = arrow->getPosition();
            const eng::Vec2 out = rest + eng::Vec2(kArrowTravel * std::sin(a), kArrowTravel * std::cos(a));
            arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveTo::create(kArrowHalfPeriod, out), eng::MoveTo::create(kArrowHalfPeriod, rest))));
            return arrow;
        }
        default:
            return nullptr;
    }
}

void CxUiMahoGuide::showPage() {
    hidePage();
    if (currentPage_ < 0 || currentPage_ > kLastPage) return;
    const Page& content = getPage(currentPage_);
    const float width = ccx::CCxScreenUtils::ref()->getWinWidth();

    ccx::CCxNodeFactory f;
    eng::Node* page = f.typeNode().pos(width, 0).build(this, kZPage, kTagPage);
    page->runAction(eng::MoveTo::create(kSlide, eng::Vec2(0, 0)));

    // The first text decides where the OK button goes: beside it on the button's side.
    eng::Vec2 buttonAt(0, 0);
    bool placed = false;
    for (const Item& item : content.items) {
        if (item.kind == Item::kNone) break;
        eng::Node* node = addItem(page, item);
        if (item.kind == Item::kText && !placed) {
            const float height = node ? node->getContentSize().height : 0;
            buttonAt = eng::Vec2(item.offset.x + kButtonShiftX,
                                 item.offset.y + content.buttonDirection * (kButtonGap + height / 2));
            placed = true;
        }
    }

    eng::Menu* menu = f.typeMenu().buildT<eng::Menu>(page, kZMenu, CxUiTag::kMenu);
    ccx::CCxMenuItemSprite* ok =
        CxUiDesigner::createButton(kFromCentre, buttonAt, kButtonImage, kGuideColor, kButtonIcon, kButtonText,
                                   kGuideColor, kButtonTextPos, false);
    if (!menu || !ok) return;
    ok->setCallback(nextCallback_);
    menu->addChild(ok, 0, CxUiTag::kButton);
    eng::Node* star = CxHelperFx::createRollingEmit(kButtonStar);
    star->setPosition(kStarPos);
    ok->addChild(star, kZStar);
}

void CxUiMahoGuide::hidePage() {
    keyPress_.cancel();
    eng::Node* page = getPageNode();
    if (!page) return;
    if (ccx::CCxMenuItemSprite* ok = getOkButton()) ok->setEnabled(false);
    page->setTag(-1);
    const float width = ccx::CCxScreenUtils::ref()->getWinWidth();
    page->runAction(
        eng::Sequence::create(eng::MoveBy::create(kSlide, eng::Vec2(-width, 0)), eng::RemoveSelf::create()));
}

void CxUiMahoGuide::showBack() {
    if (eng::Node* old = getChildByTag(kTagBack)) old->removeFromParent();
    if (eng::Node* old = getChildByTag(kTagDecor)) old->removeFromParent();

    ccx::CCxNodeFactoryLayer f;
    eng::Node* back =
        f.typeColor(eng::Color4B(kBackColor.r, kBackColor.g, kBackColor.b, 0)).build(this, kZBack, kTagBack);
    if (back) back->runAction(eng::FadeTo::create(kBackFade, kBackOpacity));

    // The decoration's opacity cascades into its frame, which sways under it.
    CxUiOverDecor* decor = CxUiOverDecor::create();
    if (!decor) return;
    addChild(decor, kZDecor, kTagDecor);
    decor->runAction(eng::FadeTo::create(kDecorFade, kDecorOpacity));
    decor->runActionSwayFrame(0, 1.5f, 80, 255);
}

void CxUiMahoGuide::hideBack(bool removeGuide) {
    if (eng::Node* back = getChildByTag(kTagBack)) back->removeFromParent();
    if (eng::Node* decor = getChildByTag(kTagDecor)) decor->removeFromParent();
    if (removeGuide)
        runAction(eng::Sequence::create(eng::DelayTime::create(kSlide), eng::RemoveSelf::create()));
}

// --- Touches and keys ----------------------------------------------------------------------------

bool CxUiMahoGuide::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Between two parts the guide stays in the scene without a page: the board answers then.
    return shown_ && ccx::CCxTouchableView::onTouchBegan(touch, event);
}

bool CxUiMahoGuide::onKeyPressed(eng::KeyCode key) {
    if (!shown_ || !takesInput()) return false;
    if (key == eng::KeyCode::kEnter || key == eng::KeyCode::kSpace || key == eng::KeyCode::kBack)
        keyPress_.press(key, getOkButton());
    return isBlockKeys();
}

bool CxUiMahoGuide::onKeyReleased(eng::KeyCode key) {
    if (keyPress_.release(key)) return true;
    return shown_ && isBlockKeys() && takesInput();
}
