// The scene of the table's gallery pages: the room's back colour, and a show that is built again
// every cycle so that a window keeps playing it and a headless run sees the same frames every time.
#pragma once

#include <cstdint>
#include <functional>

#include "game/app/start/ui_common_scene.h"

namespace eng {
class Layer;
}  // namespace eng

/// A page: the match background of a room (`CxUiMahoBack` in the room's colour), a content layer
/// built by the page's function and, for pages of the table in play, the over decoration swaying
/// in front as in a match. Each cycle the content goes, the engine's visual draws and the 48-bit rules draws
/// are seeded again with the page's fixed seeds, and the content is built anew; a cycle of 0 builds it once.
/// Escape asks the platform to finish the application, as the other pages do.
class CxUiTableShowScene : public CxUiCommonScene {
  public:
    using Builder = std::function<void(CxUiTableShowScene* scene, eng::Layer* content)>;
    static constexpr int kZBack = 0;
    static constexpr int kZContent = 1;
    static constexpr int kZOverDecor = 7;
    static constexpr int kTagContent = 1;
    /// The seeds of every cycle.
    static constexpr uint32_t kVisualSeed = 20250101;
    static constexpr long kRulesSeed = 4242;

    /// A page of `roomId`'s colours running `builder` every `cycle` seconds (0: once), with the
    /// over decoration when `overDecor`.
    static CxUiTableShowScene* create(uint32_t roomId, float cycle, Builder builder, bool overDecor = false);
    using CxUiCommonScene::init;
    bool init(uint32_t roomId, float cycle, Builder builder, bool overDecor);

    uint32_t getRoomId() const { return roomId_; }
    /// The content of the running cycle.
    eng::Layer* getContent() const { return content_; }

  private:
    void rebuild();

    uint32_t roomId_ = 1;
    float cycle_ = 0;
    Builder builder_;
    eng::Layer* content_ = nullptr;  // a child
};
