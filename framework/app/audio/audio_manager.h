// The audio manager: the music voice, fire-and-forget effects with a switch and a volume, background.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "framework/app/audio/audio.h"

namespace ccx {

/// The single audio manager, created (with the engine's audio) on first use and kept until the
/// process ends. It owns the music voice and plays effects through the engine directly.
class CCxAudioManager : public eng::Ref {
  public:
    /// The single instance.
    static CCxAudioManager* ref();

    /// The background-music voice.
    CCxAudio* getMusic() const { return music_.get(); }

    /// Plays an effect at effects volume x volume; the engine's id, or its invalid id when
    /// effects are switched off or the file cannot be played.
    int playEffect(const std::string& path, bool loop = false, float volume = 1.0f);
    /// Stops an effect (the invalid id is ignored).
    void stopEffect(int audioId);
    /// Frees a file's cached sound (stopping its effects).
    void uncacheEffect(const std::string& path);

    void setEnabledEffect(bool enabled) { effectsEnabled_ = enabled; }
    bool isEnabledEffect() const { return effectsEnabled_; }
    /// Clamped to [0, 1]; applies to effects started afterwards.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    /// Going to the background: the music voice stops, then every sound.
    void onBackground();
    /// Back from the background: a looping music track starts again from its beginning (effects
    /// are not resumed).
    void onForeground();
    /// Stops the music voice and every sound.
    void stopAll();
    void pauseAll();
    void resumeAll();
    /// Stops the music voice and frees every cached sound.
    void uncacheAll();
    /// Shuts the engine's audio down (the next play opens it again).
    void end();

    /// Made once, by `ref()`.
    CCxAudioManager() = default;
    bool init();

  private:
    eng::RefPtr<CCxAudio> music_;
    bool effectsEnabled_ = true;
    float effectsVolume_ = 1.0f;
};

}  // namespace ccx
