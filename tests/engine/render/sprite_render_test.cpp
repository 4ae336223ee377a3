// Pixel probes of drawing: the renderer, sprite placement after transforms, z order, opacity
// cascade, blend functions, texture filtering and the letterbox.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sprite/sprite.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::colorNear;
using testing::paintedImage;

class Drawing : public testing::RenderTest {
  protected:
    Sprite* solid(const Color4B& color, int w, int h, const char* key) {
        Texture* texture =
            TextureCache::getInstance()->addImage(paintedImage(w, h, [&](int, int) { return color; }), key);
        return Sprite::createWithTexture(texture);
    }
};

TEST_F(Drawing, HeadlessDrawsWithTheOpenGLRenderer) {
    RenderDevice* device = view()->getRenderDevice();
    ASSERT_NE(device, nullptr);
    // The offscreen driver gets OpenGL through EGL (Mesa's llvmpipe); the software renderer is
    // only a fallback, too slow for the game.
    EXPECT_EQ(device->getDriverName(), "opengl");
    // The offscreen swap flushes nothing: without fences llvmpipe would queue frames by the
    // hundred (gigabytes) instead of drawing each one.
    EXPECT_EQ(device->getFramePacing(), FramePacer::Mode::kFence);
    EXPECT_TRUE(view()->isHeadless());
    EXPECT_EQ(view()->getFrameSize(), Size(640, 1024));
}

TEST_F(Drawing, ASpriteLandsWhereItsTransformPutsIt) {
    // 20 x 10: the left half red, the right half blue.
    Texture* texture = TextureCache::getInstance()->addImage(
        paintedImage(20, 10,
                     [](int x, int) { return x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); }),
        "halves");
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(100, 100);
    sprite->setScale(2.0f);
    sprite->setRotation(90.0f);  // clockwise: the sprite's x axis points down the screen
    scene()->addChild(sprite);
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 110.5f, 90.5f), Color4B(255, 0, 0, 255)));  // local (5, 5)
    EXPECT_TRUE(colorNear(at(frame, 110.5f, 70.5f), Color4B(0, 0, 255, 255)));  // local (15, 5)
    EXPECT_TRUE(colorNear(at(frame, 90.5f, 90.5f), Color4B::BLACK));            // left of the pivot
    EXPECT_TRUE(colorNear(at(frame, 110.5f, 100.5f), Color4B::BLACK));          // above the pivot
    // Flipped horizontally, the halves swap.
    sprite->setFlippedX(true);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 110.5f, 90.5f), Color4B(0, 0, 255, 255)));
}

TEST_F(Drawing, LaterAndHigherZDrawOnTop) {
    Sprite* red = solid(Color4B(255, 0, 0, 255), 50, 50, "red50");
    Sprite* green = solid(Color4B(0, 255, 0, 255), 50, 50, "green50");
    red->setPosition(200, 200);
    green->setPosition(220, 200);
    scene()->addChild(red, 1);
    scene()->addChild(green, 0);
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 210, 200), Color4B(255, 0, 0, 255)));
    scene()->reorderChild(green, 1);  // equal z, later: in front
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 210, 200), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(colorNear(at(frame, 180, 200), Color4B(255, 0, 0, 255)));
}

TEST_F(Drawing, OpacityCascadesThroughAParentThatEnablesIt) {
    Node* parent = Node::create();
    Sprite* child = solid(Color4B(255, 255, 255, 255), 40, 40, "white40");
    child->setPosition(300, 300);
    child->setColor(Color3B(255, 0, 0));
    parent->addChild(child);
    parent->setOpacity(128);
    scene()->addChild(parent);
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 300, 300), Color4B(255, 0, 0, 255)));  // not cascading: opaque
    parent->setCascadeOpacityEnabled(true);
    parent->setColor(Color3B(255, 255, 0));
    parent->setCascadeColorEnabled(true);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 300, 300), Color4B(128, 0, 0, 255)));  // half red over black
}

TEST_F(Drawing, BlendFunctionsCombineWithWhatIsBelow) {
    scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    // Straight alpha, additive and premultiplied, each half-transparent red over blue.
    Sprite* normal = solid(Color4B(255, 0, 0, 128), 40, 40, "red-half");
    normal->setPosition(100, 500);
    Sprite* additive = solid(Color4B(255, 0, 0, 128), 40, 40, "red-half");
    additive->setPosition(200, 500);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    Image* premultipliedPixels = paintedImage(40, 40, [](int, int) { return Color4B(128, 0, 0, 128); });
    premultipliedPixels->setPremultipliedAlpha(true);
    Sprite* premultiplied =
        Sprite::createWithTexture(TextureCache::getInstance()->addImage(premultipliedPixels, "pm"));
    premultiplied->setPosition(300, 500);
    for (Sprite* s : {normal, additive, premultiplied}) scene()->addChild(s);
    EXPECT_EQ(premultiplied->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);  // follows the texture
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 100, 500), Color4B(128, 0, 127, 255)));
    EXPECT_TRUE(colorNear(at(frame, 200, 500), Color4B(128, 0, 255, 255)));
    EXPECT_TRUE(colorNear(at(frame, 300, 500), Color4B(128, 0, 127, 255)));
    // Premultiplied colour fades with the opacity on all channels.
    premultiplied->setOpacity(0);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 300, 500), Color4B(0, 0, 255, 255)));
}

TEST_F(Drawing, EachTextureSamplesNearestOrLinear) {
    // Two texels, black and white, stretched over 200 units.
    Image* pixels = paintedImage(2, 1, [](int x, int) { return x == 0 ? Color4B::BLACK : Color4B::WHITE; });
    Texture* sharp = TextureCache::getInstance()->addImage(pixels, "sharp");
    Texture* smooth = TextureCache::getInstance()->addImage(pixels, "smooth");
    sharp->setAliasTexParameters();
    smooth->setAntiAliasTexParameters();
    for (auto [texture, y] : {std::pair{sharp, 600.0f}, std::pair{smooth, 700.0f}}) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        s->setScale(100.0f, 20.0f);
        s->setPosition(100, y);
        scene()->addChild(s);
    }
    auto frame = drawFrame();
    // A little left of the middle: still the black texel when sharp, a mid grey when smooth.
    EXPECT_TRUE(colorNear(at(frame, 190, 610), Color4B::BLACK));
    const Color4B grey = at(frame, 190, 710);
    EXPECT_GT(grey.r, 60);
    EXPECT_LT(grey.r, 200);
}

TEST_F(Drawing, AFrameTallerThanTheDesignIsLetterboxed) {
    // A 640 x 824 design area in the 640 x 1024 frame: 100 pixels of bar above and below, which
    // nothing draws into, however large.
    view()->setDesignResolutionSize(640, 824, ResolutionPolicy::kShowAll);
    Director::getInstance()->setClearColor(Color4B(40, 40, 40, 255));
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 2000, 400));
    auto frame = drawFrame();
    ASSERT_EQ(frame->getHeight(), 1024);
    EXPECT_TRUE(colorNear(frame->getPixel(320, 50), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame->getPixel(320, 800), Color4B(0, 255, 0, 255)));   // design y 124
    EXPECT_TRUE(colorNear(frame->getPixel(320, 300), Color4B(40, 40, 40, 255)));  // the clear colour
    EXPECT_TRUE(colorNear(frame->getPixel(320, 980), Color4B::BLACK));
}

TEST_F(Drawing, AnEmptySpriteWithARectangleIsAFlatColour) {
    Sprite* block = Sprite::create();
    block->setTextureRect(Rect(0, 0, 30, 30));
    block->setColor(Color3B(10, 200, 30));
    block->setPosition(400, 400);
    scene()->addChild(block);
    EXPECT_EQ(block->getContentSize(), Size(30, 30));
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 400, 400), Color4B(10, 200, 30, 255)));
}

TEST_F(Drawing, AFrameDrawnAroundItsOpeningShowsTheSamePixels) {
    // A 40 x 40 frame: a border of colour 8 texels wide around a transparent centre.
    Texture* texture = TextureCache::getInstance()->addImage(
        paintedImage(40, 40,
                     [](int x, int y) {
                         const bool centre = x >= 8 && x < 32 && y >= 8 && y < 32;
                         return centre
                                    ? Color4B::TRANSPARENT_BLACK
                                    : Color4B(static_cast<uint8_t>(x * 6), 200, static_cast<uint8_t>(y * 6),
                                              static_cast<uint8_t>(100 + x + y));
                     }),
        "open-frame");
    scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(300.3f, 500.6f);
    scene()->addChild(sprite);
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        size_t bands;  // the quads drawn for the frame with its opening
    };
    // Turned by other than right angles it is drawn whole: the bands' edges would not lie exactly
    // on the quad's.
    const Case cases[] = {{"as it is", 1, 1, 0, false, false, 4},
                          {"stretched", 7.5f, 4.25f, 0, false, false, 4},
                          {"turned a right angle and flipped", 3, 2, 90, true, true, 4},
                          {"flipped one way", 5, 5, 0, true, false, 4},
                          {"turned", 3, 2, 33, false, true, 1}};
    // Transparent one texel beyond each edge, as smooth sampling needs.
    const Rect opening(9, 9, 22, 22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setOpening(Rect::ZERO);
        auto whole = drawFrame();
        EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 2u);
        sprite->setOpening(opening);
        auto open = drawFrame();
        EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 1 + c.bands);
        ASSERT_EQ(whole->getDataLen(), open->getDataLen());
        size_t differing = 0;
        int most = 0;
        for (size_t i = 0; i < whole->getDataLen(); ++i) {
            const int d = std::abs(int(whole->getData()[i]) - int(open->getData()[i]));
            differing += d != 0;
            most = std::max(most, d);
        }
        EXPECT_EQ(differing, 0u) << "most " << most;
    }
    // Where a transparent pixel changes the target, the opening is drawn after all.
    sprite->setBlendFunc(BlendFunc::MULTIPLY);
    drawFrame();
    EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 2u);
}

TEST_F(Drawing, OpaqueFlatColourCoversWhatIsBelowExactly) {
    // Drawn without blending, opaque colour is its own colour whatever lies below; translucent
    // colour still blends.
    scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    LayerColor* opaque = LayerColor::create(Color4B(201, 77, 3, 255), 100, 100);
    opaque->setPosition(100, 100);
    LayerColor* premultiplied = LayerColor::create(Color4B(9, 240, 130, 255), 100, 100);
    premultiplied->setPosition(300, 100);
    premultiplied->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    LayerColor* half = LayerColor::create(Color4B(255, 0, 0, 128), 100, 100);
    half->setPosition(100, 300);
    for (LayerColor* layer : {opaque, premultiplied, half}) scene()->addChild(layer);
    auto frame = drawFrame();
    EXPECT_EQ(at(frame, 150, 150), Color4B(201, 77, 3, 255));
    EXPECT_EQ(at(frame, 350, 150), Color4B(9, 240, 130, 255));
    EXPECT_TRUE(colorNear(at(frame, 150, 350), Color4B(128, 0, 127, 255)));
}

}  // namespace
}  // namespace eng
