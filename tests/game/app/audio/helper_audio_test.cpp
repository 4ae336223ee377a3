// Sounds timed with a node's animations: a delayed effect, and a voice that plays for a duration.
#include "game/app/helper_audio.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "tests/framework/app/audio/voice_fixture.h"

namespace {

using eng::AudioEngine;

class PlayEffectDelayTest : public audio_test::VoiceTest {
  protected:
    void SetUp() override {
        VoiceTest::SetUp();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        step(1);
        node_ = eng::Node::create();
        eng::Director::getInstance()->getRunningScene()->addChild(node_);
    }
    eng::Node* node_ = nullptr;
};

TEST_F(PlayEffectDelayTest, EffectStartsAfterTheDelay) {
    CxHelper::playEffectDelay(node_, 0.5f, first_, true, 1.0f);
    step(29);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    step(1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    EXPECT_TRUE(mix().waitForSound(0));
}

TEST_F(PlayEffectDelayTest, NothingPlaysWhenEffectsAreOffOrTheNodeWentFirst) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        CxHelper::playEffectDelay(node_, 0.2f, first_, true, 1.0f);
        CxHelper::playEffectDelay(node_, 0.2f, 1.0f, second_, true, 1.0f);
        if (way == 0) ccx::CCxAudioManager::ref()->setEnabledEffect(false);  // the switch counts at play time
        if (way == 1) node_->removeFromParent();
        step(30);
        EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
        ccx::CCxAudioManager::ref()->setEnabledEffect(true);
    }
    EXPECT_EQ(CxHelper::playEffectDelay(nullptr, 0.2f, first_, true, 1.0f), nullptr);
    EXPECT_EQ(CxHelper::playEffectDelay(nullptr, 0.2f, 1.0f, first_, true, 1.0f), nullptr);
}

TEST_F(PlayEffectDelayTest, VoicePlaysForItsDurationAtEffectsVolumeTimesItsOwn) {
    ccx::CCxAudioManager::ref()->setEffectsVolume(0.5f);
    CxHelper::playEffectDelay(node_, 0.5f, 1.0f, first_, true, 0.6f);
    ASSERT_EQ(node_->getComponents().size(), 1u);  // the voice waits on the node
    step(29);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    step(1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    const uint64_t start = mix().size();
    uint64_t heard = 0;
    ASSERT_TRUE(mix().waitForSound(start, 1000, &heard));
    EXPECT_NEAR(mix().peakOver(heard, 44100), 16384 * 0.3, 600);  // a tone at half scale, at 0.5 x 0.6
    step(59);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    step(1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(node_->getComponents().empty());  // detached at its end
}

TEST_F(PlayEffectDelayTest, VoiceStopsWhenItsNodeIsRemoved) {
    CxHelper::playEffectDelay(node_, 0.1f, 5.0f, first_, true, 1.0f);
    step(10);
    ASSERT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    eng::RefPtr<eng::Node> keep(node_);  // the parent held the only reference
    node_->removeFromParent();
    step(1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_TRUE(node_->getComponents().empty());
}

TEST_F(PlayEffectDelayTest, VoiceStopsWhenItsNodeLeavesWithoutCleanup) {
    CxHelper::playEffectDelay(node_, 0.1f, 2.0f, first_, true, 1.0f);
    step(10);
    ASSERT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    eng::RefPtr<eng::Node> keep(node_);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    scene->removeChild(node_, false);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);  // at once, not at the next frame
    EXPECT_EQ(node_->getComponents().size(), 1u);       // still the node's until its time is up
    step(3 * 60);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    // Back in the scene, the paused sequence goes on and ends by detaching the voice.
    scene->addChild(node_);
    step(2 * 60);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_TRUE(node_->getComponents().empty());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

}  // namespace
