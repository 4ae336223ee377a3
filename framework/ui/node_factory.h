// The declarative node builder every screen uses: a kind, a few settings, then build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/menu/menu_item.h"
#include "framework/ui/node_helpers.h"

namespace ccx {

class CCxMenuItemSprite;

namespace NodeFactory {

/// Reference point of a position along one axis.
enum Pos : uint16_t {
    None = 0,
    /// The window's centre x; the active area's centre y (half the parent's size in a parent).
    Center = 1,
    /// `getActiveScaledCX(x)` / `getActiveScaledCY(y)`: the active centre plus the offset
    /// stretched with the window (half the parent's size in a parent).
    ScaledCenter = 2,
    /// The window's left / bottom edge (0).
    Min = 3,
    /// The window's right / top edge (the parent's width / height in a parent).
    Max = 4,
    /// The active area's left / bottom edge (0 in a parent).
    ActiveMin = 5,
    /// The active area's right / top edge (the parent's width / height in a parent).
    ActiveMax = 6,
};

/// The reference point of both axes: horizontal code + 256 x vertical code (257 centre-centre,
/// 1285 active min-min, 1286 active max-min). Codes 7 and above count as none.
struct BasePos {
    uint16_t value = 0;

    constexpr BasePos() = default;
    constexpr BasePos(uint16_t v) : value(v) {}  // NOLINT: a plain number is a base position
    constexpr BasePos(Pos horizontal, Pos vertical)
        : value(static_cast<uint16_t>(horizontal + 256 * vertical)) {}
    constexpr int horizontal() const { return value & 0xFF; }
    constexpr int vertical() const { return (value >> 8) & 0xFF; }
    constexpr bool operator==(const BasePos&) const = default;
};

}  // namespace NodeFactory

/// Builds engine nodes from settings. A kind setter (`typeSprite`, `typeLabelTTF`, ...) first
/// resets every setting to its default (parent, z, tag and callback included); the setters then
/// store what differs; `build(parent, z, tag)` creates the node, sets it up (content size,
/// position from the base point, anchor, scale, rotation, colour, opacity, visibility,
/// cascading), adds it to the parent and returns it. After a build only parent and kind are
/// cleared, so a second build without a kind setter gives none. The factory owns nothing it
/// builds. Subclasses add kinds: nine-slices and framed labels (`CCxNodeFactoryFrame`), colour
/// layers, popups and touchable views (`CCxNodeFactoryLayer`), UI widgets (`CCxNodeFactoryUi`).
///
/// Where a label's text comes from a text key (`textres`), the key is recorded on the label
/// (`ccx::setTextKey`) so tools can find texts by key.
class CCxNodeFactory {
  public:
    using BasePos = NodeFactory::BasePos;
    using Callback = eng::MenuItem::Callback;

    enum Kind : int {
        kNone = 0,
        kNode = 1,
        kSprite = 2,
        kSpriteFile = 3,
        kLabelBMF = 4,
        kLabelTTF = 5,
        kLabelSYS = 6,
        kMenu = 7,
        kMenuItem = 8,
        kMenuToggle = 9,
        kMenuToggleSub = 10,
    };
    /// `bnmode`: the press effect of menu items (above 3 leaves the item's own default).
    enum ButtonMode : int { kBnZoom = 0, kBnFixed = 1, kBnZoom2 = 2, kBnTint = 3 };
    /// The action node tag that stands for a menu item's normal image.
    static constexpr int kNormalImageTarget = 0x1FFFFFFD;

    CCxNodeFactory();
    virtual ~CCxNodeFactory();
    CCxNodeFactory(const CCxNodeFactory&) = default;
    CCxNodeFactory& operator=(const CCxNodeFactory&) = default;

    /// Runs `init()` and stores the kind; containers (nodes, menus) sit at the origin with
    /// anchor (0, 0).
    virtual void type(int kind);
    /// Every setting back to its default.
    virtual void init();
    /// The node of the current kind, or none.
    virtual eng::Node* onBuildNode();
    /// Called after a node is set up and attached (nothing here).
    virtual void onCompletedNode(eng::Node* node);
    /// Adds the node to the parent (a toggle's sub-item is added as a sub-item).
    virtual void addChild(eng::Node* parent, eng::Node* node);

    // --- Kinds -----------------------------------------------------------------------------------
    CCxNodeFactory& typeNode();
    /// A sprite of the frame (an empty sprite for an empty name).
    CCxNodeFactory& typeSprite(std::string_view frameName);
    /// A sprite of the image file (an empty sprite for an empty name).
    CCxNodeFactory& typeSpriteFile(std::string_view file);
    CCxNodeFactory& typeLabelBMF(std::string_view fontFile);
    CCxNodeFactory& typeLabelTTF(std::string_view fontFile, float size);
    CCxNodeFactory& typeLabelSYS(std::string_view fontName, float size);
    CCxNodeFactory& typeMenu();
    /// A `CCxMenuItemSprite` of the frame, with the callback when one is given.
    CCxNodeFactory& typeMenuItem(std::string_view frameName, Callback callback = nullptr);
    /// A toggle with the callback; with a frame name its first sub-item is an item of it.
    CCxNodeFactory& typeMenuToggle(std::string_view frameName, Callback callback = nullptr);
    /// An item added as a sub-item of the parent toggle (the first one becomes the shown one).
    CCxNodeFactory& typeMenuToggleSub(std::string_view frameName);
    /// Clears parent and kind.
    CCxNodeFactory& setNone();

    // --- Settings --------------------------------------------------------------------------------
    CCxNodeFactory& parent(eng::Node* node);
    CCxNodeFactory& parent_z(eng::Node* node, int z);
    CCxNodeFactory& parent_z_tag(eng::Node* node, int z, int tag);
    /// The parent is the descendant of `node` with the tag, found when building.
    CCxNodeFactory& find_parent(eng::Node* node, int tag);
    CCxNodeFactory& z(int z);
    CCxNodeFactory& tag(int tag);
    CCxNodeFactory& basepos(BasePos basePos);
    CCxNodeFactory& in_parent(bool inParent);
    CCxNodeFactory& pos(const eng::Vec2& pos);
    CCxNodeFactory& pos(float x, float y) { return pos(eng::Vec2(x, y)); }
    CCxNodeFactory& anchor(const eng::Vec2& anchor);
    CCxNodeFactory& anchor(float x, float y) { return anchor(eng::Vec2(x, y)); }
    CCxNodeFactory& scale(float scale);
    CCxNodeFactory& scale_x(float scale);
    CCxNodeFactory& scale_y(float scale);
    CCxNodeFactory& rotation(float degrees);
    CCxNodeFactory& color(const eng::Color4B& color);
    /// The colour with full opacity unless given.
    CCxNodeFactory& color(const eng::Color3B& color, uint8_t opacity = 255);
    CCxNodeFactory& subcolor(const eng::Color4B& color);
    CCxNodeFactory& subcolor(const eng::Color3B& color, uint8_t opacity = 255);
    CCxNodeFactory& size(const eng::Size& size);
    CCxNodeFactory& size(float w, float h) { return size(eng::Size(w, h)); }
    CCxNodeFactory& visible(bool visible);
    CCxNodeFactory& cascade_color(bool on);
    CCxNodeFactory& cascade_opacity(bool on);
    CCxNodeFactory& flip_x(bool on);
    CCxNodeFactory& flip_y(bool on);
    CCxNodeFactory& width(float width);
    /// Engine numbering: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 centre, 2 bottom.
    CCxNodeFactory& align(int horizontal, int vertical = 0);
    CCxNodeFactory& bnmode_fixed();
    CCxNodeFactory& bnmode_zoom(float duration, float scale);
    CCxNodeFactory& bnmode_tint(float duration, const eng::Color3B& color);
    /// With true the press effect acts on the item's normal image; with false on the item.
    CCxNodeFactory& bntarget_normal(bool normal);
    CCxNodeFactory& callback(Callback callback);
    /// A literal text.
    CCxNodeFactory& text(std::string_view text);
    /// A printf-style text formatted into `bufferSize` bytes (longer output is cut).
    CCxNodeFactory& text(size_t bufferSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
    /// A text key, looked up in the string tables when building.
    CCxNodeFactory& textres(std::string_view key);

    // --- Building --------------------------------------------------------------------------------
    /// The node with the current settings, or none; see the class comment.
    eng::Node* build();
    /// Sets parent (when given), z and tag (when not -1), then builds.
    eng::Node* build(eng::Node* parent, int z = 0, int tag = -1);
    template <typename T>
    T* buildT() {
        return CCxCast<T>(build());
    }
    template <typename T>
    T* buildT(eng::Node* parent, int z = 0, int tag = -1) {
        return CCxCast<T>(build(parent, z, tag));
    }
    /// Applies the common setup to a node made elsewhere (only with `typeNode()`); then clears
    /// parent and kind.
    void setupNode(eng::Node* node);
    /// The same with the node held as parent.
    void setupNode();
    /// The parent, or its descendant with the find-parent tag (may be none).
    eng::Node* getParentNode() const;
    /// The menu item of kinds 8, 9 and 10: an item of the frame with the image colour and press
    /// effect of the settings.
    CCxMenuItemSprite* createMenuItemSprite(std::string_view frameName) const;

    /// Loads "name.plist" with its texture "name.png" into the sprite-frame cache.
    static void spriteframe(std::string_view name);
    /// The anchor a base position suggests per axis: 0.5 for centres, 1 for maxima, else 0.
    static eng::Vec2 getAnchorFromBasePos(BasePos basePos);

    // --- Reading the settings (for subclasses and tests) ------------------------------------------
    int getKind() const { return kind_; }
    int getZ() const { return z_; }
    int getTag() const { return tag_; }
    int getParentTag() const { return parentTag_; }
    BasePos getBasePos() const { return basePos_; }
    bool isInParent() const { return inParent_; }
    const eng::Vec2& getPos() const { return pos_; }
    const eng::Vec2& getAnchor() const { return anchor_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getRotation() const { return rotation_; }
    const eng::Color4B& getColor() const { return color_; }
    const eng::Color4B& getSubcolor() const { return subcolor_; }
    const eng::Size& getSize() const { return size_; }
    bool isVisible() const { return visible_; }
    bool isCascadeColor() const { return cascadeColor_; }
    bool isCascadeOpacity() const { return cascadeOpacity_; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    const std::string& getImage() const { return image_; }
    const std::string& getText() const { return text_; }
    bool isTextKey() const { return textIsKey_; }
    const std::string& getFont() const { return font_; }
    float getFontSize() const { return fontSize_; }
    float getWidth() const { return width_; }
    int getAlignH() const { return alignH_; }
    int getAlignV() const { return alignV_; }
    int getButtonMode() const { return bnMode_; }
    int getActionNodeTag() const { return actionNodeTag_; }
    float getEffectDuration() const { return effectDuration_; }
    float getZoomScale() const { return zoomScale_; }
    const eng::Color3B& getTintColor() const { return tintColor_; }
    const Callback& getCallback() const { return callback_; }

  protected:
    /// The text to show: the string of the key when it is one, else the text itself.
    std::string resolveText() const;
    /// Records the key on the node when the text is a key.
    void recordTextKey(eng::Node* node) const;
    /// Applies the common setup (size, position, anchor, scale, rotation, colour, visibility).
    void setupNode_imp(eng::Node* node) const;
    /// Stores the image when the name is not empty.
    void storeImage(std::string_view name);
    /// Stores the font (and the size) when the font is not empty.
    void storeFont(std::string_view font, float size);
    void clearPlacement();

    eng::Node* parent_ = nullptr;
    int parentTag_ = -1;
    int kind_ = kNone;
    int tag_ = -1;
    int z_ = 0;
    BasePos basePos_;
    bool inParent_ = false;
    eng::Vec2 pos_;
    eng::Vec2 anchor_{0.5f, 0.5f};
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0;
    eng::Color4B color_ = eng::Color4B::WHITE;
    eng::Color4B subcolor_ = eng::Color4B::WHITE;
    eng::Size size_;
    bool visible_ = true;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    std::string image_;
    std::string text_;
    bool textIsKey_ = false;
    std::string font_;
    float fontSize_ = 16.0f;
    float width_ = 0;
    int alignH_ = 0;
    int alignV_ = 0;
    int bnMode_ = kBnZoom;
    int actionNodeTag_ = -1;
    float effectDuration_ = 0.1f;
    float zoomScale_ = 1.2f;
    eng::Color3B tintColor_{128, 128, 255};
    Callback callback_;
};

}  // namespace ccx
