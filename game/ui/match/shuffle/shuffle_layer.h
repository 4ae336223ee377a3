// The shuffle shown between rounds: face-down koma tumbling in a turning, circling ring.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "game/ui/match/shuffle/b2_world_layer.h"
#include "game/ui/match/shuffle/barrier_vesel.h"

namespace ccx {
class CCxAudio;
}

/// Pure decoration: a cloud of koma shows the shuffle while the picture zooms in and a rattle
/// fades, then the layer removes itself and lets the scene go on. It decides nothing; the
/// deal comes from the game.
///
/// The world advances in fixed steps of 1/60 s (4 velocity and 4 position iterations) whatever
/// the frame rate, with frames cut to 0.125 s and the rest carried to the next frame.
class CxUiB2ShuffleLayer : public CxUiB2WorldLayer {
  public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kMaxFrame = 0.125f;
    static constexpr int kVelocityIterations = 4;
    static constexpr int kPositionIterations = 4;
    /// The rattle, started at a random point of its first ten seconds.
    static constexpr const char* kSoundFile = "sounds/se_koma_jyara_01.mp3";
    static constexpr float kSoundSeekRange = 10.0f;

    /// An autoreleased layer with its voice (enabled by the saved sound-effects setting, at base
    /// volume 1); it updates every frame.
    static CxUiB2ShuffleLayer* create();
    bool init() override;

    /// Starts the shuffle: the koma with the rear picture `rearImage`, a zoom from 1.1 to 3.3
    /// over `duration` seconds (eased in at rate 2.5) about the layer's anchor, which the caller
    /// sets to (0, 0), and the sound; when the zoom ends the layer removes itself and then calls
    /// `onDone` (if set).
    void show(float duration, const std::string& rearImage, std::function<void()> onDone);
    /// Loops the rattle from a random point of its first ten seconds and fades it to a tenth of
    /// its volume over `duration` seconds (it keeps playing until the layer goes).
    void playSound(float duration);
    /// Places the layer at the active centre of the screen and fills it: the ring at its centre
    /// and 59 koma in rows of a disc of 3.6 m, with no gravity.
    void createKomas(const std::string& rearImage);

    /// Caps the frame, steps the world, parks the koma that fell out below above the window,
    /// moves the ring along its orbit and lets the sprites follow their bodies.
    void update(float dt) override;
    /// Leaving the scene silences the rattle.
    void onExit() override;

    CxBarrierVesel* getVessel() const { return vessel_.get(); }
    ccx::CCxAudio* getVoice() const { return voice_.get(); }
    /// Frame time not yet stepped, seconds.
    float getStepAccumulator() const { return accumulator_; }
    /// World steps taken since the layer was made.
    int getStepCount() const { return stepCount_; }

    /// Layers are made by `create()`.
    CxUiB2ShuffleLayer();
    ~CxUiB2ShuffleLayer() override;

  private:
    void parkFallenKomas();

    float accumulator_ = 0.0f;
    int stepCount_ = 0;
    eng::RefPtr<CxBarrierVesel> vessel_;
    eng::RefPtr<ccx::CCxAudio> voice_;
};
