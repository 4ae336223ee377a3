// Showing the shuffle: the zoom, the removal and the call after the given time, the rattle and
// the sound setting, and what goes with the layer.
#include <box2d/box2d.h>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "framework/app/audio/audio.h"
#include "tests/game/ui/match/shuffle/shuffle_fixture.h"

namespace shuffle_test {
namespace {

// Runs a short and a long show frame by frame at 60 frames a second. The three steps add up to
// exactly `frames`, so the callback is pinned to the last frame and not merely to some later one.
// Halving needs an even count: 0.6 s gives 36 frames, 2.0 s gives 120.
TEST_F(ShuffleTest, TheZoomAndTheFadeTakeTheGivenTimeThenTheLayerGoesAndCallsBack) {
    for (float duration : {0.6f, 2.0f}) {
        SCOPED_TRACE(duration);
        // Rounded rather than truncated, so a product that falls just under a whole number cannot
        // lose a frame.
        const int frames = static_cast<int>(std::lround(duration * 60));
        int calls = 0;
        bool removedFirst = false;
        CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
        layer->setAnchorPoint(eng::Vec2(0, 0));
        // The callback writes to locals of this loop pass through references, so it has to fire
        // before the pass ends.
        layer->show(duration, kRear, [&] {
            ++calls;
            // The layer is the scene's one child, so an empty scene at this moment proves the
            // removal came before the call.
            removedFirst = scene()->getChildren().empty();
        });
        scene()->addChild(layer, 4);
        // Held by a reference of its own, because the voice is still questioned after the layer
        // has left the scene.
        eng::RefPtr<ccx::CCxAudio> voice(layer->getVoice());
        EXPECT_FLOAT_EQ(layer->getScale(), 1.1f);
        EXPECT_TRUE(voice->isEnabled());
        EXPECT_TRUE(voice->isPlaying(CxUiB2ShuffleLayer::kSoundFile));
        EXPECT_TRUE(voice->isLoop());

        step(frames / 2);
        // Eased in at rate 2.5: a little over a sixth of the way at half time; the fade is linear.
        EXPECT_NEAR(layer->getScale(), 1.1f + 2.2f * std::pow(0.5f, 2.5f), 0.01f);
        // The volume runs from 1.0 down to 0.1, so half time gives 0.55.
        EXPECT_NEAR(voice->getFadeVolume(), 1.0f - 0.9f * 0.5f, 0.02f);
        // Stops one frame short of the end. In the short run that is 35 of 36 frames: the scale is
        // about 3.15 and the volume 0.125, which is why the two tolerances below are wider than at
        // half time.
        step(frames / 2 - 1);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(layer->getParent(), scene());
        EXPECT_NEAR(layer->getScale(), 3.3f, 0.15f);
        EXPECT_NEAR(voice->getFadeVolume(), 0.1f, 0.03f);
        EXPECT_TRUE(voice->isPlaying()) << "the fade does not stop it";

        // The final frame. From here on `layer` may be gone, so the checks use the scene, the
        // locals and the held voice.
        step(1);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(removedFirst) << "removed, then called";
        EXPECT_TRUE(scene()->getChildren().empty());
        EXPECT_FALSE(voice->isPlaying()) << "the sound stops with the layer";
        // Half a second more shows that the callback does not repeat.
        step(30);
        EXPECT_EQ(calls, 1);
    }
}

// Plays the same shuffle twice, with sound and without, and compares the numbers, so that the
// setting can be seen to touch the voice and nothing in the motion.
TEST_F(ShuffleTest, WithTheSoundSettingOffTheVoiceIsSilentAndTheKomaMoveAlike) {
    auto run = [this](bool sound) {
        CxGameEntity::ref()->enabled_sound = sound ? 1 : 0;
        // The orbit angle is static and the random generator is shared, so both would carry over
        // from the first run. Resetting them before the layer is created gives the two runs the
        // same start.
        CxBarrierVesel::setOrbitAngle(0.0f);
        eng::setRandomSeed(5);
        CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
        layer->setAnchorPoint(eng::Vec2(0, 0));
        layer->show(2.0f, kRear, nullptr);
        scene()->addChild(layer, 4);
        EXPECT_EQ(layer->getVoice()->isEnabled(), sound);
        EXPECT_EQ(layer->getVoice()->isPlaying(), sound);
        // One second of a two-second show, so the layer is still there to be measured.
        step(60);
        EXPECT_EQ(layer->getVoice()->isPlaying(), sound);
        std::vector<float> at = snapshot(layer);
        at.push_back(layer->getScale());
        // Taken out by hand before its time is up, so the next run starts without it.
        layer->removeFromParent();
        return at;
    };
    const std::vector<float> heard = run(true);
    // Compared exactly, with no tolerance: equal seeds and equal steps have to give equal floats.
    EXPECT_EQ(run(false), heard);
}

// The three references outlive the layer, so the test can check that the sprites were told to drop
// their body and joint pointers. Without that they would point into a world that is gone.
TEST_F(ShuffleTest, BodiesAndTheJointGoWithTheLayer) {
    eng::RefPtr<CxB2Koma> koma;
    eng::RefPtr<CxBarrierVesel> vessel;
    eng::RefPtr<CxB2Koma> removed;
    {
        CxUiB2ShuffleLayer* layer = newFilledLayer();
        scene()->addChild(layer, 4);
        step(10);
        koma = komasOf(layer)[10];
        removed = komasOf(layer)[20];
        vessel = layer->getVessel();
        // A sprite taken out of the layer leaves the bodies but keeps its body.
        removed->removeFromParent();
        EXPECT_EQ(komasOf(layer).size(), 58u);
        EXPECT_NE(removed->getBody(), nullptr);
        step(2);
        // A sprite still inside the layer and one taken out earlier are both followed through this
        // removal.
        layer->removeFromParent();
    }
    step(1);  // the pool lets the layer go
    EXPECT_EQ(koma->getBody(), nullptr);
    EXPECT_EQ(removed->getBody(), nullptr);
    EXPECT_EQ(vessel->getBody(), nullptr);
    EXPECT_EQ(vessel->getJoint(), nullptr);
    koma->updateTransformByBody();  // harmless without a body
}

TEST_F(ShuffleTest, APointQueryPicksOnlyPickableDynamicBodies) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    const std::vector<CxB2Koma*> komas = komasOf(layer);
    // Returns the fixture found at the point, or null. Box2D's query reports candidates by
    // bounding box, so the callback itself has to test the exact shape, the body type and the
    // pickable flag.
    auto query = [layer](const b2Vec2& point) {
        CxUiB2WorldLayer::CxQueryCallback callback(layer, point);
        b2AABB box;
        // A square 0.002 wide around the point keeps the number of candidates small.
        box.lowerBound = point - b2Vec2(0.001f, 0.001f);
        box.upperBound = point + b2Vec2(0.001f, 0.001f);
        layer->getWorld()->QueryAABB(&callback, box);
        return callback.fixture;
    };
    const b2Vec2 centre = komas[3]->getBody()->GetPosition();
    EXPECT_EQ(query(centre), nullptr) << "no sprite is pickable at first";
    komas[3]->setPickable(true);
    EXPECT_EQ(query(centre), komas[3]->getBody()->GetFixtureList());
    EXPECT_EQ(query(centre + b2Vec2(0.45f, 0.45f)), nullptr) << "inside the box, outside the cut corner";
    // The ring is dynamic but not pickable; the ground is static.
    layer->getVessel()->setPickable(true);
    // With the koma's flag cleared again, the ring is the one pickable sprite left to answer.
    komas[3]->setPickable(false);
    EXPECT_NE(query(b2Vec2(0.0f, 5.0f)), nullptr);
    layer->getVessel()->setPickable(false);
    // Nothing has moved since the last query, so the flag alone makes the difference.
    EXPECT_EQ(query(b2Vec2(0.0f, 5.0f)), nullptr);
}

TEST_F(ShuffleTest, TheShuffleTakesNoTouchAndNoKeySoTheScreenBeneathStillHearsThem) {
    // A button under the middle of the shuffle, and a key listener of the scene behind it.
    int fired = 0;
    int keys = 0;
    eng::MenuItem* item =
        eng::MenuItemSprite::create(eng::Sprite::create(), nullptr, [&fired](eng::Ref*) { ++fired; });
    // The sprite is empty, so the button gets its touch area from this size.
    item->setContentSize(eng::Size(200, 200));
    item->setPosition(320, 562);
    eng::Menu* menu = eng::Menu::create();
    // With the menu at the origin, the item's position is also the scene point tapped below.
    menu->setPosition(0, 0);
    menu->addChild(item);
    scene()->addChild(menu, 1);
    auto* listener = eng::EventListenerKeyboard::create();
    // Counts releases alone, so one press and release adds one.
    listener->onKeyReleased = [&keys](eng::KeyCode, eng::Event*) { ++keys; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               scene());

    CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->show(2.0f, kRear, nullptr);
    // Order 4 puts the shuffle above the menu at 1, where it would be first to swallow a touch.
    scene()->addChild(layer, 4);
    // Half a second into a two-second show; the assertion after it makes sure the layer is still
    // up when the input arrives.
    step(30);
    ASSERT_EQ(layer->getParent(), scene());
    EXPECT_FALSE(layer->isTouchListenerOn());

    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // The view takes touches in frame coordinates, so the scene point is converted first.
    const eng::Vec2 at = view->convertToFrame(eng::Vec2(320, 562));
    view->handleTouchBegin(0, at);
    view->handleTouchEnd(0, at);
    view->handleKey(eng::KeyCode::kBack, true);
    view->handleKey(eng::KeyCode::kBack, false);
    step(1);
    EXPECT_EQ(fired, 1) << "the tap went through the shuffle to the button";
    EXPECT_EQ(keys, 1) << "the key went through the shuffle to the scene";
}

}  // namespace
}  // namespace shuffle_test
