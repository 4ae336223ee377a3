// The layout container: a sized widget with a background colour or image, clipping on or off.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/clipping.h"
#include "engine/ui/widget.h"

namespace eng::ui {

/// A rectangle of the content size that holds other nodes. It can fill itself with a colour (and
/// opacity) and/or an image stretched over it (plain or nine-slice), and clip its children to
/// itself; clipping layouts nest. The background is drawn beneath every child, whatever their z.
/// Touch is off by default. Layouts are anchored at their lower-left corner.
class Layout : public Widget, public ClippingRegion {
  public:
    enum class BackGroundColorType { kNone, kSolid };

    static Layout* create();
    bool init() override;
    ~Layout() override;

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    /// Also switches the colour fill on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    /// An image stretched over the layout; an empty name or a missing picture removes it.
    void setBackGroundImage(std::string_view name, TextureResType type = TextureResType::kLocal);
    void removeBackGroundImage();
    /// Stretches the image as a nine-slice (corners kept) instead of scaling it whole.
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return scale9_; }
    /// The stretchable centre of a nine-slice image (pixels, y down; zero: the middle third).
    void setBackGroundImageCapInsets(const Rect& capInsets);
    /// The background image node (a sprite or nine-slice sprite), or none.
    Node* getBackGroundImage() const { return bgImage_; }

    bool isClippingActive() const override { return clipping_; }
    Rect getClippingRect() const override { return Rect(Vec2::ZERO, getContentSize()); }

    void visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
               uint8_t parentOpacity) override;

  protected:
    void onSizeChanged() override;
    /// Draws the background colour and image (node space mapped by `transform`).
    void drawBackground(RenderQueue& queue, const AffineTransform& transform, const Color3B& parentColor,
                        uint8_t parentOpacity);

  private:
    void loadBackGroundImage();

    bool clipping_ = false;
    BackGroundColorType colorType_ = BackGroundColorType::kNone;
    Color3B bgColor_ = Color3B::WHITE;
    uint8_t bgOpacity_ = 255;
    std::string bgImageName_;
    TextureResType bgImageType_ = TextureResType::kLocal;
    bool scale9_ = false;
    Rect capInsets_;
    Node* bgImage_ = nullptr;  // retained; drawn by the layout, not a child
};

}  // namespace eng::ui
