// The scene every gallery page builds on: the game's sheet loaded, a plain table-coloured back, a
// caption naming the page, and a few helpers for the notes and the readouts a page shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "game/app/start/ui_common_scene.h"

namespace eng {
class Label;
class Menu;
class Node;
}  // namespace eng

/// A gallery page's scene. Its texts (the caption, notes, readouts) are the gallery's own words
/// for whoever looks at the page, not the game's texts. Readouts are labels with a name, so the
/// control channel's `tree` and `waitFor` find them: `{"find":{"name":"events"}}`.
class CxShowPageScene : public CxUiCommonScene {
  public:
    /// Where the page's pieces go.
    static constexpr int kZBack = -10;
    static constexpr int kZPiece = 0;
    static constexpr int kZMenu = 5;
    static constexpr int kZNote = 8;
    static constexpr int kZPopup = 10;

    /// The back of every page: the family room's table colour, darkened.
    static constexpr eng::Color3B kBackColor{16, 64, 66};
    /// The colour of the notes.
    static constexpr eng::Color3B kNoteColor{230, 240, 236};

    /// A page with the caption (none: no caption).
    static CxShowPageScene* create(std::string_view caption);
    using CxUiCommonScene::init;
    virtual bool init(std::string_view caption);

    /// A note in the gallery's font at a point (design units), anchored as given.
    eng::Label* addNote(std::string_view text, const eng::Vec2& pos, const eng::Vec2& anchor = {0.5f, 0.5f},
                        float size = 20, const eng::Color3B& color = kNoteColor);
    /// A readout: a note named `name`, at the top of the page under the caption by default.
    eng::Label* addReadout(std::string_view name, std::string_view text, const eng::Vec2& pos);
    /// The page's menu at z 5, at the origin (made on first call).
    eng::Menu* getMenu();
    /// An outline of a rectangle (world units) in thin lines, at z `z`.
    eng::Node* addOutline(const eng::Rect& rect, const eng::Color3B& color, int z = kZNote, float width = 1);
    /// A small cross marking a point.
    eng::Node* addCross(const eng::Vec2& point, const eng::Color3B& color, float arm = 8, int z = kZNote);

    /// The y of the caption's baseline area (the top of the active area less 36).
    float getCaptionY() const;

  private:
    eng::Menu* menu_ = nullptr;  // a child
};
