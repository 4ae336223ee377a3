// Scenes, layers and colour layers.
#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace eng {

// Builds nodes that cover the director's window size and draws a colour layer as one untextured
// quad. The LayerColor init overloads funnel into the one that takes a width and height, so
// colour, opacity and size are set in a single place. Drawing reads them back from the node each
// time, so a later change of colour or size needs no rebuild.
Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

bool LayerColor::init() {
    return init(Color4B::TRANSPARENT_BLACK);
}

bool LayerColor::init(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // Layer::init sets the size to the whole window, so the requested size has to be set after it.
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& transform) {
    const Size& size = getContentSize();
    // An empty or fully transparent layer adds nothing to the queue.
    if (size.isEmpty() || getDrawOpacity() == 0) return;
    appendColorQuad(queue, transform, Rect(0.0f, 0.0f, size.width, size.height),
                    Color4B(getDrawColor(), getDrawOpacity()), blend_);
}

void appendColorQuad(RenderQueue& queue, const AffineTransform& transform, const Rect& rect,
                     const Color4B& color, const BlendFunc& blend) {
    Vertex* v = queue.addQuads(nullptr, blend, 1);
    // The corners run left-top, left-bottom, right-top, right-bottom with y up, the same order in
    // which Scale9Sprite stores its slice corners.
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMaxX(), rect.getMinY()}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].r = color.r;
        v[i].g = color.g;
        v[i].b = color.b;
        v[i].a = color.a;
    }
}

}  // namespace eng
