// The engine's audio: sound effects and streamed long tracks over SDL2_mixer, under ids of our own.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// What a sound id stands for now.
enum class AudioState {
    kInvalid,  ///< the invalid id, or a sound that ended, was stopped or was never started
    kError,    ///< a looping track that stopped by itself: its stream failed while playing
    kPlaying,
    kPaused,
};

/// Plays sound files (WAV and MP3). Short sounds are decoded once and played on a pool of mixer
/// channels, so many can sound at once; long tracks (at least ten seconds) are streamed from the
/// file, one at a time (another long track started while the stream is busy is decoded whole and
/// played as an effect). Every play gets a new id, never reused, that stays valid until the sound
/// ends or is stopped.
///
/// The device is opened on first use. Without a usable device, SDL's dummy driver is opened and
/// everything works silently. A missing or unplayable file gives `INVALID_AUDIO_ID`; calls with
/// an invalid or finished id do nothing. All calls belong to the main thread.
///
/// Headless tests run on SDL's disk driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=<file>,
/// SDL_DISKAUDIODELAY=1), which writes the mix to the file many times faster than real time.
class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    /// The answer of time queries that have none (an invalid id).
    static constexpr float TIME_UNKNOWN = -1.0f;
    /// Called from `update()` once a sound has played to its end (not when it is stopped).
    using FinishCallback = std::function<void(int audioId, const std::string& path)>;

    /// Opens the device (or the dummy driver) unless it is open; false when no audio at all works.
    static bool lazyInit();
    /// Stops everything, frees every cached sound and closes the device. The next play opens it
    /// again; ids from before stay invalid.
    static void end();
    /// SDL's name of the driver in use ("disk", "dummy", ...), or "" while closed.
    static std::string getDriverName();

    /// Plays a file (a resource name, found along the search paths, or a full path) at a volume
    /// in [0, 1], once or looping forever. The id of the sound, or INVALID_AUDIO_ID when the file
    /// is missing or cannot be decoded or every channel is busy.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    /// Loads a file into the cache ahead of its first play; false when it cannot be played.
    static bool preload(const std::string& path);

    static void stop(int audioId);
    static void pause(int audioId);
    static void resume(int audioId);
    static void stopAll();
    /// Pauses every sound; `resumeAll` resumes every paused sound.
    static void pauseAll();
    static void resumeAll();

    /// Sets a sound's volume, clamped to [0, 1].
    static void setVolume(int audioId, float volume);
    /// The sound's volume, or 0 for an invalid id.
    static float getVolume(int audioId);
    static bool isLoop(int audioId);
    /// The path the sound was started with, or "".
    static std::string getPath(int audioId);

    /// Moves a sound to a time in seconds (a looping one wraps round its length); false for an
    /// invalid id, a negative time and, for a sound played once, a time past its end.
    static bool setCurrentTime(int audioId, float seconds);
    /// Seconds into the sound (within the current pass of a loop), or TIME_UNKNOWN.
    static float getCurrentTime(int audioId);
    /// The length of one pass in seconds, or TIME_UNKNOWN.
    static float getDuration(int audioId);
    static AudioState getState(int audioId);

    /// Sets the function called when the sound has played to its end (a looping sound never has).
    static void setFinishCallback(int audioId, FinishCallback callback);
    /// Notices ended sounds and calls their finish callbacks. While the device is open the
    /// director's main loop calls it once per frame (a frame hook); a loop of one's own calls it
    /// itself. Without it, ids still turn invalid when their sound ends.
    static void update();

    /// Stops every sound of a file and frees its cached data.
    static void uncache(const std::string& path);
    /// Stops every sound and frees all cached data.
    static void uncacheAll();
    /// Frees the cached data of every file no sound plays (or holds paused) now; what plays is
    /// untouched, and a file played later loads again.
    static void uncacheUnused();
    /// How many sounds are playing or paused.
    static int getPlayingAudioCount();
};

}  // namespace eng
