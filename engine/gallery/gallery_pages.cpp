// The gallery's pages.
#include "engine/gallery/gallery_pages.h"
#include "engine/gallery/gallery_ui_pages.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "engine/sprite/animation.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_batch_node.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"

namespace gallery {
namespace {

using namespace eng;

// Builds the scenes of a page-by-page demo of the engine. makePage wraps the index, creates a
// scene, has addChrome add the title bar and navigation, then passes the scene to one page
// function, which fills it with nodes, looping actions and listeners. Pages share only constants;
// state that must outlast a page function sits in the nodes or in what the callbacks capture.
// Arrows and keys go back through makePage, so moving to a neighbour builds a fresh scene and
// fades to it. The text and panel helpers can return null when an asset can't be had, so a page
// leaves out what it can't make.
const Color3B kHouse(140, 0, 80);
constexpr float kWidth = 640, kHeight = 1024;

// The position is in the parent's coordinates, so a label on a panel or on the title bar counts
// from that node's corner. The result is null without a font path or when the label can't be made;
// callers that keep the pointer must test it. Depth 5 puts the label over siblings added at the
// default depth.
Label* text(Node* parent, const Assets& assets, const std::string& string, float size, const Vec2& position,
            const Color3B& color = Color3B::WHITE, const Size& box = Size::ZERO,
            TextHAlignment align = TextHAlignment::kLeft) {
    if (assets.ttf.empty()) return nullptr;
    Label* label = Label::createWithTTF(string, assets.ttf, size, box, align);
    if (!label) return nullptr;
    label->setPosition(position);
    label->setColor(color);
    parent->addChild(label, 5);
    return label;
}

// The remainder lets loops longer than the five tiles pass their counter straight in: 7 gives
// tile_2.png. The index must not be negative, as -1 would ask for tile_-1.png.
Sprite* tileSprite(int i) {
    return Sprite::createWithSpriteFrameName("tile_" + std::to_string(i % 5) + ".png");
}

// The stretchable centre starts 16 in from the corner and is 16 by 16; the rest forms the borders.
// Callers test for null and skip the panel together with whatever hangs on it.
Scale9Sprite* panel(const Assets& assets, const Size& size) {
    Scale9Sprite* frame = Scale9Sprite::create(assets.frame9, Rect(16, 16, 16, 16));
    if (frame) frame->setPreferredSize(size);
    return frame;
}

// --- Pages ---------------------------------------------------------------------------------------

void spritesPage(Scene* scene, const Assets& assets) {
    text(scene, assets, "Frames of a generated sheet", 22, Vec2(kWidth / 2, 880));
    for (int i = 0; i < 5; ++i) {
        Sprite* tile = tileSprite(i);
        if (!tile) continue;
        // Centres run 80, 200, 320, 440, 560, evenly about the middle of the 640 wide page.
        tile->setPosition(80 + i * 120, 800);
        scene->addChild(tile);
    }
    // The banner is stored turned in the texture; it shows upright.
    if (Sprite* banner = Sprite::createWithSpriteFrameName("banner.png")) {
        banner->setPosition(80, 640);
        scene->addChild(banner);
        text(scene, assets, "stored turned", 16, Vec2(80, 575));
    }
    // The dot was trimmed out of a 64 x 64 frame: it keeps its place in it.
    if (Sprite* dot = Sprite::createWithSpriteFrameName("dot.png")) {
        LayerColor* box = LayerColor::create(Color4B(255, 255, 255, 40), 64, 64);
        // A layer is placed by its corner and a sprite by its centre, hence the half size taken
        // off: the box covers 168 to 232 across, with 200 in its middle.
        box->setPosition(200 - 32, 640 - 32);
        scene->addChild(box);
        dot->setPosition(200, 640);
        scene->addChild(dot);
        text(scene, assets, "trimmed", 16, Vec2(200, 590));
    }
    // Flips and tints.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("banner.png");
        if (!s) continue;
        // The first copy is plain, the second mirrored in x, the third in y; the two mirrored ones
        // are also tinted.
        s->setFlippedX(i == 1);
        s->setFlippedY(i == 2);
        s->setColor(i == 0 ? Color3B::WHITE : Color3B(255, 200, 120));
        s->setPosition(320 + i * 60, 640);
        scene->addChild(s);
    }
    text(scene, assets, "flipped and tinted", 16, Vec2(380, 575));
    // A batch of 36 sprites of one texture turning in a ring: one draw call.
    if (Sprite* first = tileSprite(0)) {
        // The first tile only lends its texture and is never added to the scene. The capacity
        // matches the 36 sprites of the loop below, whose frames have to come from this same
        // texture because a batch draws with just one.
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(first->getTexture(), 36);
        batch->setPosition(kWidth / 2, 330);
        scene->addChild(batch);
        for (int i = 0; i < 36; ++i) {
            Sprite* s = tileSprite(i);
            // Steps of 10 degrees in radians, so 36 sprites close the circle. For i = 9 the angle
            // is 90 degrees and the sprite sits at about (0, 150), relative to the batch.
            const float a = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
            s->setPosition(150 * std::cos(a), 150 * std::sin(a));
            s->setScale(0.6f);
            // Rotation falls by 10 degrees as the ring angle grows by 10, so the two add up to 90
            // for the whole ring: 90 at i = 0, 0 at i = 9.
            s->setRotation(-static_cast<float>(i) * 10.0f + 90.0f);
            batch->addChild(s);
        }
        // Only the batch is animated; its children are carried round by its transform. A full
        // relative turn ends where it began, so the repeat has no visible seam.
        batch->runAction(RepeatForever::create(RotateBy::create(12.0f, 360.0f)));
        text(scene, assets, "a sprite batch", 18, Vec2(kWidth / 2, 330));
    }
    // Additive discs over a dark band.
    scene->addChild(LayerColor::create(Color4B(20, 20, 40, 255), kWidth, 90), 0);
    for (int i = 0; i < 4; ++i) {
        Sprite* dot = Sprite::createWithSpriteFrameName("dot.png");
        if (!dot) continue;
        dot->setBlendFunc(BlendFunc::ADDITIVE);
        dot->setScale(2.0f);
        dot->setPosition(230 + i * 40, 20);  // overlapping: additive light adds up
        dot->setColor(i % 2 ? Color3B(255, 255, 255) : Color3B(255, 60, 255));
        // Depth 1 draws the discs after the band at depth 0, which they need because additive
        // blending adds to what is already there.
        scene->addChild(dot, 1);
    }
}

void nineSlicePage(Scene* scene, const Assets& assets) {
    struct Box {
        Size size;
        Vec2 at;
        const char* caption;
    };
    // One frame image is stretched to very different shapes, including one too small for its full
    // borders.
    const Box boxes[] = {{{80, 80}, {100, 800}, "80 x 80"},
                         {{300, 120}, {420, 800}, "300 x 120"},
                         {{560, 70}, {320, 640}, "560 x 70"},
                         {{24, 24}, {100, 520}, "24 x 24: borders shrink"},
                         {{160, 300}, {480, 420}, "160 x 300"}};
    for (const Box& b : boxes) {
        Scale9Sprite* frame = panel(assets, b.size);
        if (!frame) continue;
        frame->setPosition(b.at);
        scene->addChild(frame);
        // The caption sits 16 below the lower edge: for the 80 x 80 box at y = 800 that is 800 -
        // (40 + 16) = 744.
        text(scene, assets, b.caption, 16, b.at - Vec2(0, b.size.height / 2 + 16));
    }
    // One that breathes: its preferred size animates.
    if (Scale9Sprite* breathing = panel(assets, Size(200, 100))) {
        breathing->setPosition(200, 300);
        breathing->setColor(Color3B(255, 220, 240));
        scene->addChild(breathing);
        // The width goes 80 to 320 and back in 2.4 seconds, and the end of one half is the start
        // of the other, so the loop doesn't jump. Changing the preferred size instead of the scale
        // keeps the borders from being stretched. The callbacks hold a bare pointer to the very
        // node that runs them.
        breathing->runAction(RepeatForever::create(Sequence::create(
            EaseSineInOut::create(ActionFloat::create(
                1.2f, 80, 320, [breathing](float w) { breathing->setPreferredSize(Size(w, 100)); })),
            EaseSineInOut::create(ActionFloat::create(
                1.2f, 320, 80, [breathing](float w) { breathing->setPreferredSize(Size(w, 100)); })),
            nullptr)));
    }
}

void labelsPage(Scene* scene, const Assets& assets) {
    text(scene, assets,
         "TrueType text wraps at spaces to the width of its box, and each line is aligned in it.", 24,
         Vec2(kWidth / 2, 840), Color3B::WHITE, Size(560, 0), TextHAlignment::kCenter);
    // This text has no spaces, so it shows the other way of wrapping, between characters. The font
    // file must hold these glyphs for them to appear.
    text(scene, assets, "日本語のテキストも表示できます。文字の間で折り返します。", 26, Vec2(kWidth / 2, 720),
         Color3B(255, 230, 150), Size(520, 0), TextHAlignment::kLeft);
    const TextHAlignment aligns[] = {TextHAlignment::kLeft, TextHAlignment::kCenter, TextHAlignment::kRight};
    const char* names[] = {"left", "centre", "right"};
    for (int i = 0; i < 3; ++i) {
        LayerColor* box = LayerColor::create(Color4B(255, 255, 255, 30), 180, 60);
        box->setPosition(30 + i * 200, 560);
        scene->addChild(box);
        // The label's box is as large as the layer behind it, but is placed by its centre: for i =
        // 1 the layer covers 230 to 410 and the label stands at 320, 30 above the layer's lower
        // edge.
        if (Label* l = text(scene, assets, names[i], 22, Vec2(120 + i * 200, 590), Color3B::WHITE,
                            Size(180, 60), aligns[i])) {
            // Vertical alignment changes together with the horizontal one, giving left and top,
            // centre and centre, right and bottom.
            l->setVerticalAlignment(i == 0 ? TextVAlignment::kTop
                                           : (i == 1 ? TextVAlignment::kCenter : TextVAlignment::kBottom));
        }
    }
    // The bitmap font has a path of its own, so these labels can appear without a TrueType font
    // and the other way round. They bypass the text helper, which knows only the TrueType one.
    if (!assets.bitmapFont.empty()) {
        if (Label* bm = Label::createWithBMFont(assets.bitmapFont, "Bitmap font 0123456789",
                                                TextHAlignment::kCenter)) {
            bm->setPosition(kWidth / 2, 505);
            bm->setColor(Color3B(120, 255, 160));
            scene->addChild(bm);
        }
        if (Label* wrapped = Label::createWithBMFont(
                assets.bitmapFont, "Bitmap text wraps too, line by line.", TextHAlignment::kRight, 300)) {
            wrapped->setPosition(kWidth / 2, 375);
            scene->addChild(wrapped);
        }
    }
    // This label uses neither font file, so it is tried whatever the assets contain.
    if (Label* sys = Label::createWithSystemFont("A system-font label", "", 24)) {
        sys->setPosition(kWidth / 2, 262);
        sys->setColor(Color3B(150, 200, 255));
        scene->addChild(sys);
    }
    if (Label* tight = text(scene, assets, "kerning -5", 64, Vec2(kWidth / 2, 180))) {
        tight->setAdditionalKerning(-5);
        tight->setColor(kHouse);
        tight->setTextColor(Color4B(255, 180, 220, 255));
    }
    if (Label* changing = text(scene, assets, "0", 40, Vec2(kWidth / 2, 90), Color3B(255, 255, 0))) {
        // The counter must outlive this function, so it is shared with the callback and not a
        // local. It is raised before it is shown: the label starts at 0 and reads 1 after the
        // first quarter of a second.
        auto count = std::make_shared<int>(0);
        changing->schedule([changing, count](float) { changing->setString(std::to_string(++*count)); }, 0.25f,
                           "count");
    }
}

void easesPage(Scene* scene, const Assets& assets) {
    using Maker = std::function<ActionInterval*(ActionInterval*)>;
    // Each entry takes a plain move and returns it wrapped in an ease; the first returns it
    // untouched as the reference to compare with. To add a row, add an entry, but mind the height:
    // the 14 rows, 54 apart, already run from 880 down to 178.
    const std::pair<const char*, Maker> eases[] = {
        {"linear", [](ActionInterval* a) { return a; }},
        {"in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
        {"out 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }},
        {"in-out 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"expo in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"expo out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }},
    };
    float y = 880;
    int i = 0;
    for (const auto& [name, make] : eases) {
        text(scene, assets, name, 18, Vec2(90, y), Color3B(220, 220, 220));
        LayerColor* track = LayerColor::create(Color4B(255, 255, 255, 30), 380, 2);
        // The track is 2 high, so one unit less centres it on the row. It spans 190 to 570, 10
        // beyond both ends of the dot's trip from 200 to 560.
        track->setPosition(190, y - 1);
        scene->addChild(track);
        if (Sprite* dot = tileSprite(i++)) {
            dot->setScale(0.45f);
            dot->setPosition(200, y);
            scene->addChild(dot, 2);
            // One round lasts 1.6 + 0.6 + 0.3 = 2.5 seconds whatever the ease, since an ease
            // reshapes the motion and not its length; the rows thus stay comparable side by side.
            // Place is what makes the loop work: without it the second round would start at 560,
            // already at its target, and nothing would move.
            dot->runAction(RepeatForever::create(
                Sequence::create(make(MoveTo::create(1.6f, Vec2(560, y))), DelayTime::create(0.6f),
                                 Place::create(Vec2(200, y)), DelayTime::create(0.3f), nullptr)));
        }
        y -= 54;
    }
}

void jumpsPage(Scene* scene, const Assets& assets) {
    text(scene, assets, "jumps: height and hops", 20, Vec2(kWidth / 2, 880));
    for (int i = 0; i < 5; ++i) {
        Sprite* s = tileSprite(i);
        if (!s) continue;
        s->setPosition(80 + i * 120, 720);
        scene->addChild(s);
        // Heights go 40, 65, 90, 115, 140 and hops 1, 2, 3, 1, 2. The jump has no offset, so a
        // tile lands where it started and doesn't drift over the repeats.
        s->runAction(RepeatForever::create(
            Sequence::create(JumpBy::create(1.2f, Vec2(0, 0), 40.0f + 25.0f * i, 1 + i % 3),
                             DelayTime::create(0.3f), nullptr)));
    }
    text(scene, assets, "tints, fades, turns and scales", 20, Vec2(kWidth / 2, 600));
    const Color3B tints[] = {Color3B(255, 80, 80), Color3B(80, 255, 120), Color3B(90, 140, 255)};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = tileSprite(4);
        if (!s) continue;
        s->setPosition(100 + i * 90, 500);
        scene->addChild(s);
        // Ending on white brings the tile back to its untinted look before the next round.
        s->runAction(RepeatForever::create(
            Sequence::create(TintTo::create(0.8f, tints[i]), TintTo::create(0.8f, Color3B::WHITE), nullptr)));
    }
    if (Sprite* fading = tileSprite(1)) {
        fading->setPosition(400, 500);
        scene->addChild(fading);
        fading->runAction(
            RepeatForever::create(Sequence::create(FadeOut::create(0.8f), FadeIn::create(0.8f), nullptr)));
    }
    if (Sprite* turning = tileSprite(2)) {
        turning->setPosition(490, 500);
        scene->addChild(turning);
        turning->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
    }
    if (Sprite* pulsing = tileSprite(3)) {
        pulsing->setPosition(570, 500);
        scene->addChild(pulsing);
        // ScaleTo aims at absolute sizes, so the pulse returns to exactly 1.0 and errors can't
        // pile up over the rounds.
        pulsing->runAction(RepeatForever::create(
            Sequence::create(EaseSineInOut::create(ScaleTo::create(0.6f, 1.3f)),
                             EaseSineInOut::create(ScaleTo::create(0.6f, 1.0f)), nullptr)));
    }
    text(scene, assets, "a flip about the horizontal axis (a custom tween)", 20, Vec2(kWidth / 2, 380));
    for (int i = 0; i < 4; ++i) {
        Sprite* s = tileSprite(i);
        if (!s) continue;
        s->setPosition(140 + i * 120, 280);
        scene->addChild(s);
        // Fakes a turn in depth by squashing the height to the sine of the angle. At 90 degrees
        // the tile is full height and white; at 210 the sine is -0.5, giving half height and grey
        // 187; near 180 the height is held at 0.02 so that the scale never reaches zero. Grey
        // stays within 120 to 255, which fits the byte.
        auto tilt = [s](float degrees) {
            const float k = std::sin(degrees * 3.14159265f / 180.0f);
            s->setScaleY(std::fabs(k) < 0.02f ? 0.02f : std::fabs(k));
            const auto grey = static_cast<uint8_t>(120 + 135 * std::fabs(k));
            s->setColor(Color3B(grey, grey, grey));
        };
        // The sweep from 90 to 270 to 450 is one whole turn, so both ends show the full face. The
        // delay is inside the repeat, so rounds take 2.0, 2.2, 2.4 and 2.6 seconds and the tiles
        // slide in and out of step.
        s->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.2f * i), ActionFloat::create(1.0f, 90, 270, tilt),
                             ActionFloat::create(1.0f, 270, 450, tilt), nullptr)));
    }
    text(scene, assets, "sprite-frame animation", 20, Vec2(kWidth / 2, 170));
    // Frames that aren't found are left out, so the animation may be shorter than five frames; the
    // test for an empty list guards the use of the first one below.
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 5; ++i) {
        if (SpriteFrame* f =
                SpriteFrameCache::getInstance()->getSpriteFrameByName("tile_" + std::to_string(i) + ".png")) {
            frames.push_back(f);
        }
    }
    if (!frames.empty()) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
        s->setPosition(kWidth / 2, 90);
        scene->addChild(s);
        s->runAction(
            RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.25f))));
    }
}

void touchPage(Scene* scene, const Assets& assets) {
    Label* status = text(scene, assets, "touch the panels, drag the tile", 22, Vec2(kWidth / 2, 860));
    // Copied into the listeners below. The label is null without a font, and then the touches
    // still work but report nothing.
    auto say = [status](const std::string& what) {
        if (status) status->setString(what);
    };
    // Three panels overlapping: the front one swallows what it takes, the middle one lets
    // touches through to the back one.
    struct PanelDef {
        const char* name;
        Vec2 at;
        Color3B color;
        bool swallow;
    };
    // The panels are 260 x 160 and placed by their centres. A touch at (250, 600) lies in the back
    // and middle ones but left of the front one, so the middle takes it, passes it on, and the
    // back takes it too. A touch at (330, 560) lies in all three and stops at the front.
    const PanelDef defs[] = {{"back", {260, 620}, {120, 160, 255}, true},
                             {"middle (passes on)", {330, 560}, {120, 255, 160}, false},
                             {"front (swallows)", {400, 500}, {255, 200, 120}, true}};
    // Depth follows the order of the table, and the listeners take their priority from the scene
    // graph, so the panel drawn last is asked first.
    int z = 0;
    for (const PanelDef& d : defs) {
        Scale9Sprite* p = panel(assets, Size(260, 160));
        if (!p) continue;
        p->setPosition(d.at);
        p->setColor(d.color);
        scene->addChild(p, z++);
        // Being a child of the panel, the name is placed in panel coordinates and grows with it
        // when pressed.
        text(p, assets, d.name, 20, Vec2(130, 140), Color3B::BLACK);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(d.swallow);
        const std::string name = d.name;
        // The touch is tested in the panel's own space, so the test stays right while the panel is
        // scaled. The edges count as inside. Returning false leaves the touch to other listeners;
        // only a panel that returned true gets the end of it.
        listener->onTouchBegan = [p, say, name](Touch* touch, Event*) {
            const Vec2 local = p->convertTouchToNodeSpace(touch);
            const Size size = p->getContentSize();
            if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
            p->stopAllActionsByTag(5);
            p->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 1.08f)))->setTag(5);
            say("began: " + name);
            return true;
        };
        listener->onTouchEnded = [p, say, name](Touch*, Event*) {
            // Tag 5 marks the scaling action. Stopping it first keeps a quick release from running
            // against the growth that the press started.
            p->stopAllActionsByTag(5);
            p->runAction(ScaleTo::create(0.15f, 1.0f))->setTag(5);
            p->runAction(Sequence::create(TintTo::create(0.1f, 255, 255, 255),
                                          TintTo::create(0.4f, p->getColor()), nullptr));
            say("ended: " + name);
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, p);
    }
    // A tile to drag.
    if (Sprite* tile = tileSprite(2)) {
        tile->setPosition(kWidth / 2, 250);
        scene->addChild(tile, 10);
        auto* drag = EventListenerTouchOneByOne::create();
        // The tile lies at depth 10, over the panels, so dragging it across them must not press
        // them as well.
        drag->setSwallowTouches(true);
        drag->onTouchBegan = [tile](Touch* touch, Event*) {
            // The bounding box is in the parent's coordinates. The parent here is the scene, so
            // the touch location is compared without conversion.
            return tile->getBoundingBox().containsPoint(touch->getLocation());
        };
        drag->onTouchMoved = [tile](Touch* touch, Event*) {
            // Adding the movement, and not jumping to the finger, keeps the tile held at the point
            // where it was grabbed: from (320, 250) a move of (5, -3) leads to (325, 247).
            tile->setPosition(tile->getPosition() + touch->getDelta());
        };
        drag->onTouchEnded = [tile, say](Touch*, Event*) {
            tile->runAction(JumpBy::create(0.4f, Vec2::ZERO, 30, 1));
            say("dropped the tile");
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, tile);
    }
}

void capturePage(Scene* scene, const Assets& assets) {
    // A composition drawn only into an image, shown at half size.
    RefPtr<Node> composition = Node::create();
    // The composition never joins the scene, so no parent keeps it alive; the RefPtr has to hold
    // it until the capture is done.
    composition->setContentSize(Size(400, 300));
    composition->addChild(LayerColor::create(Color4B(40, 0, 30, 255), 400, 300));
    for (int i = 0; i < 5; ++i) {
        if (Sprite* s = tileSprite(i)) {
            s->setPosition(60 + i * 70, 180);
            // The tilt runs from -30 to 30 degrees, with the third tile upright in the middle at x
            // = 200.
            s->setRotation(static_cast<float>(i) * 15.0f - 30.0f);
            composition->addChild(s);
        }
    }
    text(composition.get(), assets, "captured into an image", 28, Vec2(200, 60));
    // If the capture or its texture fails, only the two pictures are missing and the canvas below
    // is still set up. Both sprites show the same texture, so the composition is drawn once.
    if (Image* image = utils::captureNode(composition.get(), 1.0f)) {
        if (Texture* texture = TextureCache::getInstance()->addImage(image, "gallery_capture")) {
            Sprite* shot = Sprite::createWithTexture(texture);
            shot->setPosition(kWidth / 2, 700);
            scene->addChild(shot);
            Sprite* small = Sprite::createWithTexture(texture);
            small->setScale(0.5f);
            small->setPosition(kWidth / 2, 430);
            scene->addChild(small);
            small->runAction(RepeatForever::create(RotateBy::create(8.0f, 360.0f)));
        }
    }
    text(scene, assets, "a render texture that keeps what is drawn into it", 18, Vec2(kWidth / 2, 290));
    if (RenderTexture* canvas = RenderTexture::create(560, 200)) {
        // Cleared once here and not in the callback, where it would wipe the trail at each step.
        canvas->clear(Color4B(20, 20, 20, 255));
        canvas->setPosition(40, 60);
        scene->addChild(canvas);
        // The brush has no parent either. The callback's copy of the RefPtr keeps it alive for as
        // long as the painting is scheduled, and the shared time value works the same way.
        auto brush = RefPtr<Sprite>(Sprite::createWithSpriteFrameName("dot.png"));
        auto t = std::make_shared<float>(0.0f);
        canvas->schedule(
            [canvas, brush, t](float dt) {
                if (!brush) return;
                *t += dt;
                // Two sine waves of different speed trace a woven curve that closes only after
                // about 63 seconds. The x position swings between 8 and 488, starting from 248.
                brush->setPosition(280 + 240 * std::sin(*t * 1.3f) - 32, 100 + 70 * std::sin(*t * 2.9f) - 32);
                // 128 plus or minus 127 stays within 1 to 255, so the casts can't wrap round.
                brush->setColor(Color3B(static_cast<uint8_t>(128 + 127 * std::sin(*t)), 180,
                                        static_cast<uint8_t>(128 + 127 * std::cos(*t))));
                canvas->render(brush.get());
            },
            "paint");
    }
}

// Expects an index already in range, because it looks up the page name directly. The depths frame
// the page content: the background at -10 lies behind it and the bar at 20 covers it.
void addChrome(Scene* scene, int index, const Assets& assets) {
    scene->addChild(LayerColor::create(Color4B(30, 24, 36, 255)), -10);
    LayerColor* bar = LayerColor::create(Color4B(kHouse, 255), kWidth, 70);
    bar->setPosition(0, kHeight - 70);
    scene->addChild(bar, 20);
    text(bar, assets,
         std::string(kPageNames[index]) + "   " + std::to_string(index + 1) + " / " +
             std::to_string(kPageCount),
         30, Vec2(kWidth / 2, 35));
    // The assets are captured by value because the listeners fire long after the reference passed
    // in here may be gone. Adding the page count keeps the sum from going negative: from page 0 a
    // step back gives (0 - 1 + 12) % 12 = 11.
    auto go = [index, assets](int delta) {
        const int next = (index + delta + kPageCount) % kPageCount;
        Director::getInstance()->replaceScene(TransitionFade::create(0.3f, makePage(next, assets)));
    };
    for (int side = 0; side < 2; ++side) {
        Scale9Sprite* arrow = panel(assets, Size(60, 50));
        // Without the frame image there are no arrows, but the keys set up below still turn the
        // pages.
        if (!arrow) continue;
        arrow->setPosition(side == 0 ? 40 : kWidth - 40, 35);
        arrow->setColor(Color3B(255, 200, 230));
        bar->addChild(arrow);
        text(arrow, assets, side == 0 ? "<" : ">", 30, Vec2(30, 25), kHouse);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [arrow](Touch* touch, Event*) {
            // The arrow's box is in the bar's coordinates, and the bar starts at y = 954, so the
            // touch has to be converted first: (40, 989) becomes (40, 35), the centre of the left
            // arrow.
            return arrow->getBoundingBox().containsPoint(arrow->getParent()->convertTouchToNodeSpace(touch));
        };
        // The page turns wherever the finger is lifted; sliding off the arrow doesn't cancel it.
        listener->onTouchEnded = [go, side](Touch*, Event*) { go(side == 0 ? -1 : 1); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, arrow);
    }
    auto* keys = EventListenerKeyboard::create();
    // Acting on release gives one page per stroke, however long the key is held.
    keys->onKeyReleased = [go](KeyCode key, Event*) {
        if (key == KeyCode::kLeft) go(-1);
        if (key == KeyCode::kRight) go(1);
        if (key == KeyCode::kBack) Director::getInstance()->end();
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
}

}  // namespace

// Names are tried first and must match exactly. Numbers count from 0, unlike the title, so "3"
// gives the page titled 4 / 12.
int pageIndex(const std::string& text) {
    for (int i = 0; i < kPageCount; ++i) {
        if (text == kPageNames[i]) return i;
    }
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number, so "7x" is refused. Empty text needs its own test because
    // it parses as 0 with nothing left over. A number too large for a long is clamped by strtol
    // and then fails the range check.
    if (end && *end == '\0' && !text.empty() && n >= 0 && n < kPageCount) return static_cast<int>(n);
    return -1;
}

Scene* makePage(int index, const Assets& assets) {
    // The remainder of a negative number is negative in C++, so it is lifted and reduced again: -1
    // becomes 11, and 14 becomes 2.
    index = ((index % kPageCount) + kPageCount) % kPageCount;
    Scene* scene = Scene::create();
    addChrome(scene, index, assets);
    // The cases must follow the order of kPageNames; moving a name there without moving its case
    // shows a page under the wrong title.
    switch (index) {
        case 0:
            spritesPage(scene, assets);
            break;
        case 1:
            nineSlicePage(scene, assets);
            break;
        case 2:
            labelsPage(scene, assets);
            break;
        case 3:
            easesPage(scene, assets);
            break;
        case 4:
            jumpsPage(scene, assets);
            break;
        case 5:
            touchPage(scene, assets);
            break;
        case 7:
            menusPage(scene, assets);
            break;
        case 8:
            scrollPage(scene, assets);
            break;
        case 9:
            clippingPage(scene, assets);
            break;
        case 10:
            particlesPage(scene, assets);
            break;
        case 11:
            soundsPage(scene, assets);
            break;
        // Index 6, the capture page, has no case and lands here. So would a newly added name until
        // it gets a case of its own.
        default:
            capturePage(scene, assets);
            break;
    }
    return scene;
}

}  // namespace gallery
