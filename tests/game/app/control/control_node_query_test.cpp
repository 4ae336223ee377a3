// Finding nodes: classes by their dynamic type, the pictures sprites show, visibility on screen,
// drawing order and the path under the scene.
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "game/app/control/control_node_facts.h"
#include "game/app/control/control_node_query.h"
#include "game/app/start/ui_common_layer.h"
#include "tests/game/app/control/control_fixture.h"

namespace {

using control_test::ControlFixture;
using nlohmann::json;

// Finds nodes by conditions given as JSON and checks the facts the search rests on: class name,
// picture, visibility and box on the screen. The helpers parse a condition and build named nodes;
// each test then arranges its own scene and compares findFirst() with the node it expects. The
// search goes in drawing order and passes over nodes that are not shown, so z, the order of adding
// and visibility decide which of several matches is given. A query that matches nothing gives
// null.
CxControlNodeQuery query(const char* find) {
    CxControlNodeQuery parsed;
    std::string error;
    EXPECT_TRUE(CxControlNodeQuery::parse(json::parse(find), parsed, error)) << error;
    return parsed;
}

// A plain node's anchor is (0, 0), so the position is its lower-left corner. The default size
// gives it a small area to be on the screen with.
eng::Node* named(const char* name, const eng::Vec2& at, const eng::Size& size = eng::Size(10, 10)) {
    eng::Node* node = eng::Node::create();
    node->setName(name);
    node->setPosition(at);
    node->setContentSize(size);
    return node;
}

class ControlNodeQueryTest : public ControlFixture {};

TEST_F(ControlNodeQueryTest, ClassNamesComeFromTheDynamicTypeWithoutNamespaces) {
    EXPECT_EQ(CxControlInspect::className(scene), "Scene");
    eng::ui::Button* button = eng::ui::Button::create();
    EXPECT_EQ(CxControlInspect::className(button), "Button");
    EXPECT_EQ(CxControlInspect::className(CxUiCommonLayer::create()), "CxUiCommonLayer");
    EXPECT_EQ(CxControlInspect::className(nullptr), "");
}

TEST_F(ControlNodeQueryTest, SpritesNameTheirFrameOrTheirFile) {
    eng::Image image;
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 4, 4, 8, false));
    // The pixels are cached under a made-up path, so no picture file is needed.
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(&image, "made/in_code.png");
    ASSERT_NE(texture, nullptr);
    eng::SpriteFrame* frame = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 4, 4));
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "gu_btn_back.png");

    eng::Sprite* framed = eng::Sprite::createWithSpriteFrameName("gu_btn_back.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(CxControlInspect::imageName(framed), std::optional<std::string>("gu_btn_back.png"));
    // This sprite shows the texture itself and has no named frame, so its picture's name is the
    // texture's path.
    eng::Sprite* whole = eng::Sprite::createWithTexture(texture);
    EXPECT_EQ(CxControlInspect::imageName(whole), std::optional<std::string>("made/in_code.png"));
    EXPECT_EQ(CxControlInspect::imageName(scene), std::nullopt);

    framed->setPosition(50, 50);
    whole->setPosition(80, 80);
    scene->addChild(framed);
    scene->addChild(whole);
    EXPECT_EQ(query(R"({"image": "gu_btn_back.png"})").findFirst(), framed);
    EXPECT_EQ(query(R"({"image": "in_code.png"})").findFirst(), whole) << "the last part of a path";
    EXPECT_EQ(query(R"({"image": "code.png"})").findFirst(), nullptr) << "not any tail of the name";
}

TEST_F(ControlNodeQueryTest, OnlyShownNodesAreFoundInDrawingOrder) {
    // The hidden parent's target (z 0) and the one off the screen (z 1) come before the two shown
    // ones (z 2 and 3). If either were not passed over, findFirst() would return it instead.
    eng::Node* hiddenParent = named("parent", eng::Vec2(10, 10));
    hiddenParent->setVisible(false);
    hiddenParent->addChild(named("target", eng::Vec2(0, 0)));
    scene->addChild(hiddenParent, 0);
    // It is 10 wide at x -500, so it ends at -490, well left of the screen.
    eng::Node* offscreen = named("target", eng::Vec2(-500, 300));
    scene->addChild(offscreen, 1);
    eng::Node* behind = named("target", eng::Vec2(300, 300));
    behind->setTag(1);
    eng::Node* front = named("target", eng::Vec2(300, 300));
    front->setTag(2);
    scene->addChild(front, 3);
    scene->addChild(behind, 2);

    EXPECT_FALSE(CxControlInspect::isShown(hiddenParent->getChildren().front()));
    EXPECT_FALSE(CxControlInspect::isShown(offscreen));
    EXPECT_TRUE(CxControlInspect::isShown(front));
    // The lower z is drawn first, whatever the order they were added in.
    EXPECT_EQ(query(R"({"name": "target"})").findFirst(), behind);
    EXPECT_EQ(query(R"({"name": "target", "tag": 2})").findFirst(), front);
    EXPECT_EQ(query(R"({"name": "target", "tag": 3})").findFirst(), nullptr);

    // A node of no size on the edge of the screen is on it.
    eng::Node* edge = named("edge", eng::Vec2(640, 0), eng::Size(0, 0));
    scene->addChild(edge);
    EXPECT_TRUE(CxControlInspect::isShown(edge));
}

TEST_F(ControlNodeQueryTest, UnderLimitsTheSearchToATagPath) {
    eng::Node* left = named("panel", eng::Vec2(0, 0));
    eng::Node* right = named("panel", eng::Vec2(300, 0));
    scene->addChild(left, 0, 10);
    scene->addChild(right, 0, 20);
    eng::Node* inner = named("inner", eng::Vec2(5, 5));
    right->addChild(inner, 0, 21);
    right->addChild(named("button", eng::Vec2(100, 100)));
    left->addChild(named("button", eng::Vec2(100, 100)));

    // Both panels have z 0, so the one added first is drawn first and its button is found.
    EXPECT_EQ(query(R"({"name": "button"})").findFirst()->getParent(), left);
    EXPECT_EQ(query(R"({"name": "button", "under": [20]})").findFirst()->getParent(), right);
    // The path leads to the inner node itself, and the search covers only what lies below it.
    EXPECT_EQ(query(R"({"name": "inner", "under": [20, 21]})").findFirst(), nullptr)
        << "below the path's end only";
    EXPECT_EQ(query(R"({"name": "button", "under": [30]})").findFirst(), nullptr);
    right->setVisible(false);
    // Naming the path does not get round visibility: a hidden panel hides its button as well.
    EXPECT_EQ(query(R"({"name": "button", "under": [20]})").findFirst(), nullptr);
}

TEST_F(ControlNodeQueryTest, TheBoxIsTheNodesRectangleInDesignUnits) {
    eng::Node* parent = named("parent", eng::Vec2(100, 200), eng::Size(0, 0));
    parent->setScale(2);
    eng::Node* child = named("child", eng::Vec2(10, 10), eng::Size(20, 10));
    // Turned, the 20 x 10 box spans x 0 to 10 and y -20 to 0 about its corner. Moved by (10, 10)
    // it spans x 10 to 20 and y -10 to 10. The parent doubles this and adds (100, 200), giving x
    // 120 to 140 and y 180 to 220: a box at (120, 180), 20 wide and 40 high.
    child->setRotation(90);  // clockwise about its lower-left corner (anchor (0, 0))
    parent->addChild(child);
    scene->addChild(parent);
    const eng::Rect box = CxControlInspect::worldBox(child);
    EXPECT_NEAR(box.origin.x, 120, 1e-3);
    EXPECT_NEAR(box.origin.y, 180, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

}  // namespace
