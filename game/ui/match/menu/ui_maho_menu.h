// The match menu: the declare bar with the euphoria, clausa and help buttons, the euphoria gauge,
// the panels of a declaration, and the back-to-result and share buttons.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/scene.h"

namespace eng {
class Menu;
class ParticleSystem;
}  // namespace eng

namespace ccx {
class CCxMenuItemSprite;
}  // namespace ccx

/// A layer of two parts that the scene binds: the declare bar along the active area's bottom
/// (node 7000 with its menu of 7002 euphoria, 7003 clausa, 7004 help) and the back-result node at
/// the left edge (7001, z 3, with its menu of 7005 back to the result and 7006 share). Both start
/// hidden: `runShow` brings in the bar, `runShowBackResult` the other.
///
/// The euphoria button shows the power of the player's box (`setEuphoriaPower`, 0..1): its colour
/// runs from the house colour to red from a quarter up, and particles rise from it in that colour
/// towards the room's back colour. Once the declarations are closed the power reads 0.
class CxUiMahoMenu : public eng::Layer {
  public:
    enum Tag : int {
        kTagDeclarePanel = 7000,
        kTagBackResult = 7001,
        kTagEuphoria = 7002,
        kTagClausa = 7003,
        kTagHowto = 7004,
        kTagBackToResult = 7005,
        kTagShare = 7006,
    };
    enum Z : int {
        kZDeclarePanel = 0,
        /// The panel of a declaration made, over the bar.
        kZDeclared = 1,
        /// The menus inside their nodes.
        kZMenu = 1,
        /// The dish with the stock counter and the trash button.
        kZStackDish = 2,
        kZBackResult = 3,
    };
    /// The colour of both menus while disabled.
    static constexpr eng::Color3B kDisabledColor{160, 160, 160};
    /// The gauge runs from the house colour to this red.
    static constexpr eng::Color3B kFullPowerColor{220, 0, 20};
    static constexpr const char* kParticleFile = "particle/particle_euphoria.plist";

    static CxUiMahoMenu* create();
    bool init() override;

    /// Builds the bar and the back-result node with their buttons (both hidden).
    void buildContetns();
    /// Adds the dish (any node) to the menu at z 2.
    void addStackDish(eng::Node* dish);
    /// Both menus take touches or not, and are coloured white or grey.
    void setEnabled(bool enabled);
    /// The bar jumps 200 below the active area's bottom, shows, and rises into place in 1.5 s
    /// (0.3 s with fast game).
    void runShow();
    /// Disables the euphoria and clausa buttons for the rest of the round and shows no power.
    void closeDeclare();
    /// The power of the player's box on the euphoria button, clamped to 0..1 (0 once closed).
    void setEuphoriaPower(float power);
    /// Slides the back-result node in from the left edge (then enables its menu) or out again (in
    /// 1.5 s, and hides it).
    void runShowBackResult(bool show);
    /// Five rings 0.4 s apart on each declaration button: the last turn to declare.
    void runLastDeclare();
    /// The rising euphoria panel over the bar; closes the declarations.
    void showEuphoriaPanel();
    /// The rising clausa panel over the bar; closes the declarations.
    void showClausaPanel();
    /// Hides the bar and the back-result node while on; off shows them as they were.
    void setScreenShotMode(bool on);

    eng::Node* getDeclarePanel() const { return declarePanel_; }
    eng::Menu* getDeclareMenu() const { return declareMenu_; }
    eng::Node* getBackResult() const { return backResult_; }
    eng::Menu* getBackResultMenu() const { return backResultMenu_; }
    /// The euphoria button's particles, made on the first power above 0.
    eng::ParticleSystem* getEuphoriaParticle() const { return euphoriaParticle_; }
    bool isDeclareClosed() const { return declareClosed_; }
    /// The power shown now (after clamping and closing).
    float getEuphoriaPower() const { return power_; }
    /// The colour of the euphoria button for a power already clamped to 0..1.
    static eng::Color3B getEuphoriaColor(float power);

  private:
    ccx::CCxMenuItemSprite* getItem(eng::Menu* menu, int tag) const;

    eng::Node* declarePanel_ = nullptr;                // a child
    eng::Menu* declareMenu_ = nullptr;                 // a child of the bar
    eng::Node* backResult_ = nullptr;                  // a child
    eng::Menu* backResultMenu_ = nullptr;              // a child of the back-result node
    eng::ParticleSystem* euphoriaParticle_ = nullptr;  // a child of the euphoria button
    bool declareClosed_ = false;
    float power_ = 0;
    bool screenShot_ = false;
    bool declareWasVisible_ = false;
    bool backResultWasVisible_ = false;
};
