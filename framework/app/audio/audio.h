// One managed voice: its file and loop flag, a volume of base x fade, fades and a queued next track.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace eng {
class Scheduler;
}

namespace ccx {

/// One voice over the engine's audio engine. It remembers the file it last started and its loop
/// flag; its engine volume is always base volume x fade volume. Fades and the queued next track
/// are one-shot or per-frame steps on the engine's scheduler, under the keys `kFadeVolumeKey` and
/// `kNextPlayKey` of this voice (one of each at a time).
///
/// A disabled voice plays nothing and ignores fades and queued tracks. It is a component, so it
/// can be attached to a node: detaching it (or the node's cleanup or destruction) and the node's
/// leaving the scene cancel its steps and stop it, as destroying the voice does.
class CCxAudio : public eng::Component {
  public:
    static constexpr const char* kFadeVolumeKey = "ccx_audio_fade_volume";
    static constexpr const char* kNextPlayKey = "ccx_audio_next_play";

    /// A new enabled voice at full volume, autoreleased.
    static CCxAudio* create();
    bool init() override;
    ~CCxAudio() override;

    /// Starts a file (false when the voice is disabled or the file cannot be played). When the
    /// voice is already playing that file, it goes on undisturbed.
    bool play(const std::string& path, bool loop);
    /// Stops the sound; the voice keeps its file and loop flag.
    void stop();
    /// A sound is valid and playing (not paused, not ended).
    bool isPlaying() const;
    /// As isPlaying, and it is that file.
    bool isPlaying(const std::string& path) const;
    /// Starts the remembered looping file again from its beginning; only for an enabled voice
    /// whose last start looped. True when it started.
    bool replay();
    void pause();
    void resume();
    /// Moves the sound to a time in seconds; false without a valid sound or when the engine refuses.
    bool setCurrentTime(float seconds);

    /// The component's enabled flag: disabling stops the voice and cancels its fade and queued track.
    void setEnabled(bool enabled) override;

    /// The base volume, clamped to [0, 1].
    void setBaseVolume(float volume);
    float getBaseVolume() const { return baseVolume_; }
    float getFadeVolume() const { return fadeVolume_; }
    /// Gives the engine base x fade for the current sound.
    void updateVolume();

    /// After `delay` seconds, moves the fade volume linearly to `target` (clamped to [0, 1]) over
    /// `duration` seconds, replacing a running fade; with `stopAtSilence` a fade that ends at 0
    /// stops the voice. Without delay and duration (or change) it happens at once.
    void setFadeVolume(float delay, float duration, float target, bool stopAtSilence);
    void setFadeVolume(float duration, float target, bool stopAtSilence) {
        setFadeVolume(0.0f, duration, target, stopAtSilence);
    }
    /// Stops the voice after `delay` seconds.
    void setStop(float delay) { setFadeVolume(delay, 0.0f, 0.0f, true); }
    /// After `delay` seconds calls `callback` (when set) and plays the file, replacing a queued one.
    void setNextPlay(float delay, const std::string& path, bool loop, std::function<void()> callback);
    /// Moves to a file at a fade volume: fades there when it plays already; cross-fades when
    /// something else plays (the old sound fades out over `fadeTime` and stops, the new one starts
    /// at `startDelay`, or just after the fade when that is earlier); otherwise starts at once.
    void setFadeAndPlay(float fadeTime, float startDelay, const std::string& path, bool loop, float volume);

    /// The engine's id of the current sound, or the engine's invalid id.
    int getAudioId() const { return audioId_; }
    const std::string& getPath() const { return path_; }
    bool isLoop() const { return loop_; }

    /// Component events: leaving the scene or being detached cancels every step and stops.
    void onExit() override;
    void onRemove() override;

    /// Voices are made by `create()`.
    CCxAudio();

  private:
    void cancelSteps();
    void stepFade(float dt, float target, float rate, bool stopAtSilence);

    eng::Scheduler* scheduler_;
    int audioId_;
    std::string path_;
    bool loop_ = false;
    float baseVolume_ = 1.0f;
    float fadeVolume_ = 1.0f;
    float fadeDelayLeft_ = 0.0f;  // of the running fade: the part of its first step's time before it starts
};

}  // namespace ccx
