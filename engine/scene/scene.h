// Scenes (the roots the director runs), layers and colour layers.
#pragma once

#include "engine/base/blend_func.h"
#include "engine/scene/node.h"

namespace eng {

/// The root of what the director shows: as large as the design area, placed by its lower-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

/// A full-screen grouping node, placed by its lower-left corner.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour: the node's colour and opacity.
class LayerColor : public Layer {
  public:
    /// Full-screen.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

/// Fills one quad of a node's rectangle (x0, y0)-(x1, y1) with a flat colour.
void appendColorQuad(RenderQueue& queue, const AffineTransform& transform, const Rect& rect,
                     const Color4B& color, const BlendFunc& blend);

}  // namespace eng
