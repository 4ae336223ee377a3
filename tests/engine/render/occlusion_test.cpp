// What an opaque picture hides is left out of the draw list: the queue's culling on small lists,
// the pixels of frames drawn with and without it, and which sprites declare their opaque area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/render_queue.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/ui/clipping_rectangle_node.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::paintedImage;

// A quad of one colour over a rectangle of target pixels (y down).
void addRect(RenderQueue& queue, const Rect& r, const Texture* texture = nullptr) {
    Vertex* v = queue.addQuads(texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, 1);
    const float xs[4] = {r.getMinX(), r.getMinX(), r.getMaxX(), r.getMaxX()};
    const float ys[4] = {r.getMinY(), r.getMaxY(), r.getMinY(), r.getMaxY()};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = i >= 2 ? 1.0f : 0.0f;
        v[i].v = i % 2 ? 1.0f : 0.0f;
    }
}

// The target pixels the queue's quads reach (their bounds, within their clips), so hidden
// pixels left out show as a smaller total.
double drawnArea(const RenderQueue& queue) {
    double area = 0;
    const auto& vertices = queue.getVertices();
    for (const RenderQueue::Batch& batch : queue.getBatches()) {
        if (batch.kind != RenderQueue::Batch::Kind::kQuads) continue;
        for (uint32_t i = batch.firstVertex; i < batch.firstVertex + batch.vertexCount; i += 4) {
            float x0 = vertices[i].x, x1 = x0, y0 = vertices[i].y, y1 = y0;
            for (uint32_t k = i + 1; k < i + 4; ++k) {
                x0 = std::min(x0, vertices[k].x);
                x1 = std::max(x1, vertices[k].x);
                y0 = std::min(y0, vertices[k].y);
                y1 = std::max(y1, vertices[k].y);
            }
            Rect r(x0, y0, x1 - x0, y1 - y0);
            if (batch.clip >= 0) r = r.intersection(queue.getClipRects()[static_cast<size_t>(batch.clip)]);
            area += static_cast<double>(r.size.width) * r.size.height;
        }
    }
    return area;
}

TEST(Occluder, LeavesOutWhatItHidesAndCutsWhatItHidesInPart) {
    // One quad, then a window of 100 x 100 at (100, 100) that declares all of itself opaque.
    struct Case {
        const char* name;
        Rect quad;
        Rect declared;
        size_t quadsBefore;  // what is left of the quad: quads in the queue before the window's
        double areaBefore;
    };
    const Rect window(100, 100, 100, 100);
    const Case cases[] = {
        {"inside: left out", Rect(120, 130, 40, 50), window, 0, 0},
        {"the very same rectangle: left out", window, window, 0, 0},
        {"around it: the four bands", Rect(0, 0, 640, 1024), window, 4, 640.0 * 1024 - 100 * 100},
        {"over its left edge: the band outside", Rect(50, 120, 100, 50), window, 1, 50.0 * 50},
        {"over a corner: two bands", Rect(150, 150, 100, 100), window, 2, 100.0 * 100 - 50 * 50},
        {"a covered part under the least cut: kept", Rect(190, 100, 40, 20), window, 1, 40.0 * 20},
        {"beside it: kept", Rect(300, 300, 50, 50), window, 1, 50.0 * 50},
        // Rounded inwards: (100.4, 100.6)..(199.5, 199.2) hides the pixels 101..198 and 101..198.
        {"a fractional declaration rounds inwards", Rect(101, 101, 98, 98),
         Rect(100.4f, 100.6f, 99.1f, 98.6f), 0, 0},
        {"a fractional declaration keeps the pixels its edges cross", Rect(100, 101, 98, 98),
         Rect(100.4f, 100.6f, 99.1f, 98.6f), 1, 1.0 * 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderQueue queue;
        queue.setTargetBounds(Rect(0, 0, 640, 1024));
        addRect(queue, c.quad);
        addRect(queue, window);  // the window's own quad stays whatever it declares
        queue.addOccluder(c.declared, 1);
        ASSERT_EQ(queue.getQuadCount(), c.quadsBefore + 1);
        EXPECT_DOUBLE_EQ(drawnArea(queue), c.areaBefore + 100.0 * 100);
        // The window's quad is the last, whole.
        const Vertex& corner = queue.getVertices()[c.quadsBefore * 4];
        EXPECT_EQ(Vec2(corner.x, corner.y), Vec2(100, 100));
    }
}

TEST(Occluder, HidesOnlyWhatCameBeforeItSinceTheLastCommandWithinItsClip) {
    const Rect window(100, 100, 100, 100);
    const Rect under(110, 110, 20, 20);  // wholly inside the window
    RenderQueue queue;
    queue.setTargetBounds(Rect(0, 0, 640, 1024));
    addRect(queue, under);  // before the command: stays
    queue.addCommand([] {});
    addRect(queue, under);  // after the command: left out
    addRect(queue, window);
    queue.addOccluder(window, 1);
    addRect(queue, under);  // after the occluder: stays
    EXPECT_EQ(queue.getQuadCount(), 3u);
    EXPECT_DOUBLE_EQ(drawnArea(queue), 20.0 * 20 * 2 + 100.0 * 100);

    // A clip narrows the occluder to its own part of the target.
    RenderQueue clipped;
    clipped.setTargetBounds(Rect(0, 0, 640, 1024));
    addRect(clipped, Rect(110, 110, 20, 20));  // outside the clip: still shows
    addRect(clipped, Rect(160, 160, 20, 20));  // inside it: hidden
    clipped.pushClip(Rect(150, 150, 200, 200));
    addRect(clipped, window);
    clipped.addOccluder(window, 1);
    clipped.popClip();
    ASSERT_EQ(clipped.getQuadCount(), 2u);
    EXPECT_EQ(clipped.getVertices()[0].x, 110.0f);

    // A quad's own clip counts too: what it keeps of a larger quad may lie inside the occluder.
    RenderQueue inside;
    inside.setTargetBounds(Rect(0, 0, 640, 1024));
    inside.pushClip(Rect(120.5f, 120.5f, 50, 50));
    addRect(inside, Rect(50, 50, 300, 300));
    inside.popClip();
    addRect(inside, window);
    inside.addOccluder(window, 1);
    EXPECT_EQ(inside.getQuadCount(), 1u);

    // So do the target's bounds: what lies past them was never shown.
    RenderQueue bounded;
    bounded.setTargetBounds(Rect(0, 0, 150, 150));
    addRect(bounded, Rect(160, 160, 20, 20));
    addRect(bounded, window);
    bounded.addOccluder(window, 1);
    EXPECT_EQ(bounded.getQuadCount(), 2u);
}

TEST(Occluder, ATexturedOrTurnedQuadIsDrawnWholeButClippedToTheBands) {
    // Interpolated anew, a textured band's texture coordinates could differ in the last bit: the
    // quad keeps its corners and is clipped to the bands it reaches instead, when that hides
    // enough to pay for a draw call a band.
    const Rect window(100, 100, 300, 300);
    const Texture texture;  // never drawn here
    RenderQueue queue;
    queue.setTargetBounds(Rect(0, 0, 640, 1024));
    addRect(queue, Rect(0, 0, 640, 1024), &texture);
    addRect(queue, Rect(50, 120, 200, 150), &texture);  // reaches only the band on the left
    addRect(queue, Rect(390, 120, 40, 40), &texture);   // too little hidden: kept whole
    addRect(queue, window);
    queue.addOccluder(window, 1);
    // Four copies of the first (one in each band), one of the second, the third and the window.
    ASSERT_EQ(queue.getQuadCount(), 7u);
    EXPECT_DOUBLE_EQ(drawnArea(queue), 640.0 * 1024 - 300 * 300 + 50 * 150 + 40 * 40 + 300 * 300);
    const float lefts[] = {0, 0, 0, 0, 50, 390, 100};
    for (size_t q = 0; q < 7; ++q)
        EXPECT_EQ(queue.getVertices()[q * 4].x, lefts[q]) << "quad " << q << " keeps its corners";
    // Each copy clipped to its band: a batch each; then the third, unclipped, and the window.
    size_t batches = 0;
    for (const RenderQueue::Batch& batch : queue.getBatches()) batches += batch.vertexCount > 0;
    EXPECT_EQ(batches, 4u + 1u + 1u + 1u);
    EXPECT_EQ(queue.getClipRects().size(), 5u);

    // A second occluder cuts only the copy whose band reaches it (the one below the first).
    const Rect second(400, 600, 200, 200);
    addRect(queue, second);
    queue.addOccluder(second, 1);
    EXPECT_EQ(queue.getQuadCount(), 7u + 1u + 3u);
    EXPECT_EQ(queue.getClipRects().size(), 5u + 4u);
    EXPECT_DOUBLE_EQ(drawnArea(queue),
                     640.0 * 1024 - 300 * 300 - 200 * 200 + 50 * 150 + 40 * 40 + 300 * 300 + 200 * 200);
}

class Occlusion : public testing::RenderTest {
  protected:
    // Draws a frame with the window's opaque area declared and one without; expects the very
    // same pixels, and returns the pixels the declared frame's quads reach less than the other's.
    double expectSamePixels(const std::function<void(bool)>& declare) {
        declare(false);
        auto whole = drawFrame();
        const double before = drawnArea(Director::getInstance()->getRenderQueue());
        declare(true);
        auto occluded = drawFrame();
        const double after = drawnArea(Director::getInstance()->getRenderQueue());
        EXPECT_TRUE(whole && occluded);
        if (!whole || !occluded) return 0;
        EXPECT_EQ(whole->getDataLen(), occluded->getDataLen());
        size_t differing = 0;
        for (size_t i = 0; i < whole->getDataLen() && i < occluded->getDataLen(); ++i)
            differing += whole->getData()[i] != occluded->getData()[i];
        EXPECT_EQ(differing, 0u);
        return before - after;
    }

    // A full-screen picture, smoothly stretched (every pixel its own shade), under a translucent
    // dimming layer: what a popup's window covers.
    void buildRoom() {
        Texture* texture = TextureCache::getInstance()->addImage(
            paintedImage(37, 53,
                         [](int x, int y) {
                             return Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 4),
                                            static_cast<uint8_t>((x * y) % 251), 255);
                         }),
            "room");
        Sprite* room = Sprite::createWithTexture(texture);
        room->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        room->setScale(640.0f / 37, 1024.0f / 53);
        scene()->addChild(room);
        // Turned pieces on it, some under the window, some across its edge.
        for (int i = 0; i < 6; ++i) {
            Sprite* piece = Sprite::createWithTexture(texture);
            piece->setPosition(90.0f + 90.0f * static_cast<float>(i), 300.0f + 70.0f * static_cast<float>(i));
            piece->setRotation(17.0f * static_cast<float>(i));
            piece->setScale(2.3f);
            scene()->addChild(piece);
        }
        scene()->addChild(LayerColor::create(Color4B(0, 0, 0, 96)));
    }

    // A 60 x 40 window picture: opaque but for a transparent margin of 3 pixels, with a soft
    // gradient inside.
    static Image* windowPicture() {
        return paintedImage(60, 40, [](int x, int y) {
            const bool inside = x >= 3 && x < 57 && y >= 3 && y < 37;
            return inside
                       ? Color4B(static_cast<uint8_t>(200 + x / 2), 180, static_cast<uint8_t>(150 + y), 255)
                       : Color4B::TRANSPARENT_BLACK;
        });
    }
};

TEST_F(Occlusion, AnOpaqueWindowHidesTheRoomWithTheSamePixels) {
    buildRoom();
    Sprite* window =
        Sprite::createWithTexture(TextureCache::getInstance()->addImage(windowPicture(), "window"));
    scene()->addChild(window);
    // Drawn after it, over it: not hidden.
    Sprite* badge = Sprite::createWithTexture(TextureCache::getInstance()->getTextureForKey("room"));
    badge->setPosition(320, 512);
    scene()->addChild(badge);
    struct Case {
        const char* name;
        Vec2 position;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        bool hides;
    };
    const Case cases[] = {
        {"stretched over most of the screen", Vec2(320.3f, 500.6f), 9.5f, 19.25f, 0, false, false, true},
        {"flipped both ways", Vec2(311.7f, 488.2f), 8.0f, 17.0f, 0, true, true, true},
        {"turned a right angle", Vec2(330.5f, 520.5f), 10.0f, 12.0f, 90, false, true, true},
        {"partly off the screen", Vec2(600.25f, 100.75f), 6.0f, 9.0f, 0, false, false, true},
        {"turned otherwise: declares nothing", Vec2(320, 512), 8.0f, 12.0f, 30, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->setPosition(c.position);
        window->setScale(c.scaleX, c.scaleY);
        window->setRotation(c.rotation);
        window->setFlippedX(c.flipX);
        window->setFlippedY(c.flipY);
        const double hidden = expectSamePixels(
            [&](bool declare) { window->setOpaqueArea(declare ? Rect(3, 3, 54, 34) : Rect::ZERO); });
        if (c.hides) {
            EXPECT_GT(hidden, 0.5 * 54 * 34 * c.scaleX * c.scaleY) << "most of the area under the window";
        } else {
            EXPECT_EQ(hidden, 0);
        }
    }
}

TEST_F(Occlusion, OpaquePicturesOnAnOpaqueWindowHideWhatIsLeftWithTheSamePixels) {
    // A window hides the room, then plates on it within a clip hide the window and what the first
    // left of the room: each occluder cuts what the one before cut.
    buildRoom();
    Texture* picture = TextureCache::getInstance()->addImage(windowPicture(), "window");
    Sprite* window = Sprite::createWithTexture(picture);
    window->setPosition(320.5f, 512.25f);
    window->setScale(9.5f, 20.0f);
    scene()->addChild(window);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(100, 150, 400, 700));
    scene()->addChild(clip);
    std::vector<Sprite*> plates;
    for (int i = 0; i < 4; ++i) {
        Sprite* plate = Sprite::createWithTexture(picture);
        plate->setPosition(200.0f + 230.0f * static_cast<float>(i % 2),
                           200.0f + 170.0f * static_cast<float>(i));
        plate->setScale(3.5f, 3.0f);
        clip->addChild(plate);
        plates.push_back(plate);
    }
    const double hidden = expectSamePixels([&](bool declare) {
        window->setOpaqueArea(declare ? Rect(3, 3, 54, 34) : Rect::ZERO);
        for (Sprite* plate : plates) plate->setOpaqueArea(declare ? Rect(3, 3, 54, 34) : Rect::ZERO);
    });
    EXPECT_GT(hidden, 2 * 0.8 * 54 * 34 * 9.5 * 20);
}

TEST_F(Occlusion, OnlyAFullyOpaqueSpriteThatReplacesWhatIsBelowDeclaresItsArea) {
    buildRoom();
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    scene()->addChild(parent);
    Sprite* window =
        Sprite::createWithTexture(TextureCache::getInstance()->addImage(windowPicture(), "window"));
    window->setPosition(320, 512);
    window->setScale(8, 16);
    parent->addChild(window);
    Image* premultiplied = windowPicture();
    premultiplied->setPremultipliedAlpha(true);
    Texture* premultipliedTexture = TextureCache::getInstance()->addImage(premultiplied, "window-pm");
    struct Case {
        const char* name;
        std::function<void()> set;
        bool hides;
    };
    const Case cases[] = {
        {"normal alpha", [] {}, true},
        {"premultiplied", [&] { window->setTexture(premultipliedTexture); }, true},
        {"no blending", [&] { window->setBlendFunc(BlendFunc::DISABLE); }, true},
        {"additive", [&] { window->setBlendFunc(BlendFunc::ADDITIVE); }, false},
        {"multiplied", [&] { window->setBlendFunc(BlendFunc::MULTIPLY); }, false},
        {"translucent", [&] { window->setOpacity(254); }, false},
        {"faded by its parent", [&] { parent->setOpacity(200); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const Rect area(3, 3, 54, 34);
        const double hidden =
            expectSamePixels([&](bool declare) { window->setOpaqueArea(declare ? area : Rect::ZERO); });
        EXPECT_EQ(hidden > 0, c.hides);
        // Back to the first state.
        window->setTexture(TextureCache::getInstance()->getTextureForKey("window"));
        window->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        window->setOpacity(255);
        parent->setOpacity(255);
    }
}

TEST_F(Occlusion, AStretchedNineSliceHidesWhatItsOpaqueAreaCoversWithTheSamePixels) {
    buildRoom();
    Texture* texture = TextureCache::getInstance()->addImage(windowPicture(), "window9");
    Scale9Sprite* window = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, 60, 40)), Rect(12, 10, 36, 20));
    window->setContentSize(Size(533.3f, 801.7f));
    window->setPosition(321.4f, 498.8f);
    scene()->addChild(window);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "as it is");
        window->setFlippedX(flipped);
        const double hidden = expectSamePixels(
            [&](bool declare) { window->setOpaqueArea(declare ? Rect(3, 3, 54, 34) : Rect::ZERO); });
        EXPECT_GT(hidden, 0.8 * 533 * 801);
    }
    // Without its centre it covers nothing there, and declares nothing.
    window->setOpaqueArea(Rect(3, 3, 54, 34));
    window->setFillCenter(false);
    drawFrame();
    const double open = drawnArea(Director::getInstance()->getRenderQueue());
    window->setOpaqueArea(Rect::ZERO);
    drawFrame();
    EXPECT_EQ(open, drawnArea(Director::getInstance()->getRenderQueue()));
}

}  // namespace
}  // namespace eng
