// The gallery's dialog stage: a backdrop, the popup, and opening it again.
#include "game/ui/meta/show/show_dialog_scene.h"

#include "engine/text/label.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/popup_view.h"
#include "framework/ui/touchable_view.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Stages one popup over a plain backdrop so that it can be closed and opened again at will. The
// builder is kept and runs anew for each opening, and the popup is looked up by its tag instead of
// being held in a member. A touch or key lands in a view at the backdrop's side of the popup,
// whose action is openPopup. The popup's hidden event brings the line of text back, and the next
// opening hides it.
const eng::Color4B kBackdrop{236, 226, 232, 255};
constexpr const char* kAgainText = "Touch or press Return to open it again";

/// Takes touches and the keys Return and Space once nothing is in front of it.
class AgainView : public ccx::CCxTouchableView {
  public:
    static AgainView* create(std::function<void()> action) {
        AgainView* view = eng::createAutoreleased<AgainView>();
        if (view) view->action_ = std::move(action);
        return view;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { action_(); }
    bool onKeyReleased(eng::KeyCode key) override {
        if (key != eng::KeyCode::kEnter && key != eng::KeyCode::kSpace) return false;
        action_();
        return true;
    }

  private:
    std::function<void()> action_;
};

}  // namespace

CxUiShowDialogScene* CxUiShowDialogScene::create(std::string title, Builder builder) {
    auto* scene = new CxUiShowDialogScene();
    if (scene->initWithPage(std::move(title), std::move(builder))) {
        scene->autorelease();
        return scene;
    }
    // Not yet in the autorelease pool at this point, so a scene whose init failed is deleted
    // directly.
    delete scene;
    return nullptr;
}

bool CxUiShowDialogScene::initWithPage(std::string title, Builder builder) {
    // An empty builder is refused here because openPopup calls it unchecked, and calling an empty
    // std::function throws.
    if (!eng::Scene::init() || !builder) return false;
    title_ = std::move(title);
    builder_ = std::move(builder);
    ccx::CCxNodeFactory::spriteframe("ui_game");
    addChild(eng::LayerColor::create(kBackdrop), kZBackdrop);

    ccx::CCxNodeFactory f;
    f.typeLabelTTF(CxUiFont::kText, 22)
        .text(title_)
        .basepos({ccx::NodeFactory::Center, ccx::NodeFactory::Min})
        .pos(0, 50)
        .color(kCxThemeColor)
        .build(this, kZAgain);
    AgainView* again = AgainView::create([this] { openPopup(); });
    if (again) {
        again->setTouchListener(true);
        addChild(again, kZAgain);
    }
    // Built hidden and before the first openPopup, so the popup's events find the line by its tag.
    eng::Node* line = f.typeLabelTTF(CxUiFont::kText, 24)
                          .text(kAgainText)
                          .basepos({ccx::NodeFactory::Center, ccx::NodeFactory::Center})
                          .color(kCxThemeColor)
                          .visible(false)
                          .build(this, kZAgain, kTagAgain);
    if (line) line->setName("again");
    openPopup();
    // A builder that gave no popup fails the init, and create then returns none.
    return getPopup() != nullptr;
}

ccx::CCxPopupView* CxUiShowDialogScene::getPopup() const {
    return dynamic_cast<ccx::CCxPopupView*>(getChildByTag(kTagPopup));
}

void CxUiShowDialogScene::openPopup() {
    // While a popup is still a child under the tag, another touch or key does nothing, so two
    // never stack up.
    if (getPopup()) return;
    ccx::CCxPopupView* popup = builder_();
    if (!popup) return;
    addChild(popup, kZPopup, kTagPopup);
    // Set before runShow, so that no event from the show onwards is missed.
    popup->setEventCallback([this](ccx::CCxPopupView*, int code) { onPopupEvent(code); });
    if (eng::Node* line = getChildByTag(kTagAgain)) line->setVisible(false);
    popup->runShow();
}

void CxUiShowDialogScene::onPopupEvent(int code) {
    if (code != ccx::CCxPopupView::kEventHidden) return;
    if (eng::Node* line = getChildByTag(kTagAgain)) line->setVisible(true);
}
