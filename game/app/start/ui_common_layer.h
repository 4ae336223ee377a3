// The base of the game's layers: the engine's layer with a flag and an unused back-key notice.
#pragma once

#include "engine/scene/scene.h"

/// The layers of the game's screens derive from this.
class CxUiCommonLayer : public eng::Layer {
  public:
    static CxUiCommonLayer* create();
    using eng::Layer::init;

    /// The back-key flag of the layer (false on construction); nothing in the game reads it.
    bool isKeyBackEnabled() const { return keyBackEnabled_; }
    void setKeyBackEnabled(bool enabled) { keyBackEnabled_ = enabled; }

    /// A notice of the back key from an older input path; does nothing (layers listen for the key
    /// through the engine's keyboard listeners).
    virtual void keyBackClicked_old() {}

  private:
    bool keyBackEnabled_ = false;
};
