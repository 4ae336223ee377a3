// The engine's audio: sound effects and streamed long tracks over SDL2_mixer, under ids of our own.
#include "engine/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/audio_cache.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_piece.h"
#include "engine/core/file_utils.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// The mixer marks a paused channel with the time of the pause in milliseconds since SDL started,
// and reads a mark of 0 as "not paused": a pause in SDL's first millisecond would be lost.
void waitForFirstTick() {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
}

constexpr int kInvalid = AudioEngine::INVALID_AUDIO_ID;
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

// Bytes mixed per channel since its sound started, counted on the audio thread: the play
// position of sounds played from memory, which the mixer does not report.
std::atomic<uint64_t> g_channelBytes[kMaxChannels];

void SDLCALL countMixedBytes(int channel, void* /*stream*/, int length, void* /*user*/) {
    if (channel >= 0 && channel < kMaxChannels && length > 0) {
        g_channelBytes[channel].fetch_add(static_cast<uint64_t>(length), std::memory_order_relaxed);
    }
}

// A looping sound after a seek: its channel plays the whole chunk on a loop, and this overwrites
// each buffer with the samples that lie where the count of mixed bytes (which began at the seek's
// offset) says, wrapping round. The same samples as a copy of the whole turned round to start
// at the offset, without the copy. It runs before the counter adds the buffer.
void SDLCALL shiftLoop(int channel, void* stream, int length, void* user) {
    const auto* whole = static_cast<const Mix_Chunk*>(user);
    if (channel < 0 || channel >= kMaxChannels || length <= 0 || !whole || whole->alen == 0) return;
    uint64_t at = g_channelBytes[channel].load(std::memory_order_relaxed) % whole->alen;
    auto* out = static_cast<uint8_t*>(stream);
    for (size_t done = 0; done < static_cast<size_t>(length);) {
        const auto count =
            static_cast<size_t>(std::min<uint64_t>(static_cast<size_t>(length) - done, whole->alen - at));
        std::memcpy(out + done, whole->abuf + at, count);
        done += count;
        at = 0;
    }
}

/// One started sound.
struct Voice {
    std::string path;      // as the caller named it
    std::string fullPath;  // the cache's key
    bool loop = false;
    float volume = 1.0f;
    int channel = -1;            // its mixer channel; -1 in the stream
    Mix_Chunk* chunk = nullptr;  // the whole decoded sound (the cache's)
    Mix_Music* music = nullptr;  // the stream
    audio::PiecePtr piece;       // what the channel plays after a seek in a sound played once
    bool failed = false;         // a looping stream that stopped by itself; kept until stopped
    AudioEngine::FinishCallback onFinish;
};

struct Finished {
    AudioEngine::FinishCallback callback;
    int audioId;
    std::string path;
};

struct Engine {
    bool open = false;
    bool unavailable = false;  // opening failed even on the dummy driver; not retried until end()
    audio::DeviceFormat output;
    audio::AudioCache cache;
    std::map<int, Voice> voices;
    std::vector<int> channelOwners;  // the voice on each mixer channel, or kInvalid
    int streamOwner = kInvalid;
    int nextId = 0;  // kept across end(), so ids from before never come back
    std::vector<Finished> finished;
};

// Never destroyed: freeing mixer data from a static destructor could run after SDL shut down.
Engine& engine() {
    static Engine* instance = new Engine();
    return *instance;
}

float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
int toMixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

bool hasEnded(const Voice& voice) {
    if (voice.failed) return false;
    if (voice.channel >= 0) return Mix_Playing(voice.channel) == 0;  // a paused channel counts as playing
    return Mix_PlayingMusic() == 0;
}

void releaseOutput(Engine& e, int audioId, const Voice& voice) {
    if (voice.channel >= 0) {
        e.channelOwners[voice.channel] = kInvalid;
    } else if (e.streamOwner == audioId) {
        e.streamOwner = kInvalid;
    }
}

// Forgets sounds that ended by themselves and queues their finish callbacks for update().
void reap(Engine& e) {
    for (auto it = e.voices.begin(); it != e.voices.end();) {
        Voice& voice = it->second;
        if (!hasEnded(voice)) {
            ++it;
            continue;
        }
        releaseOutput(e, it->first, voice);
        if (voice.loop) {
            // A looping sound never ends by itself: its stream failed.
            log(LogLevel::kWarning, "audio: %s stopped while looping", voice.path.c_str());
            voice.failed = true;
            ++it;
            continue;
        }
        if (voice.onFinish) e.finished.push_back({std::move(voice.onFinish), it->first, voice.path});
        it = e.voices.erase(it);
    }
}

Voice* findVoice(int audioId) {
    Engine& e = engine();
    if (!e.open || audioId < 0) return nullptr;
    reap(e);
    auto found = e.voices.find(audioId);
    return found == e.voices.end() ? nullptr : &found->second;
}

int freeChannel(Engine& e) {
    const int count = static_cast<int>(e.channelOwners.size());
    for (int channel = 0; channel < count; ++channel) {
        if (e.channelOwners[channel] == kInvalid && Mix_Playing(channel) == 0) return channel;
    }
    if (count >= kMaxChannels) return -1;
    const int grown = std::min(count * 2, kMaxChannels);
    Mix_AllocateChannels(grown);
    e.channelOwners.resize(grown, kInvalid);
    return count;
}

// Starts `chunk` on a channel, counting its time from `startBytes`; with `shifted`, a loop that
// plays as from `startBytes` on (see shiftLoop). A paused sound stays paused (silent for the
// moment between starting and pausing, which is not counted).
bool playOnChannel(int channel, Mix_Chunk* chunk, const Voice& voice, uint64_t startBytes, bool paused,
                   bool shifted = false) {
    g_channelBytes[channel].store(startBytes, std::memory_order_relaxed);
    // A channel's effects are dropped when its sound ends; the counter must be in place before
    // the first buffer is mixed.
    Mix_UnregisterAllEffects(channel);
    if (shifted) Mix_RegisterEffect(channel, shiftLoop, nullptr, chunk);
    Mix_RegisterEffect(channel, countMixedBytes, nullptr, nullptr);
    Mix_Volume(channel, paused ? 0 : toMixerVolume(voice.volume));
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
        log(LogLevel::kWarning, "audio: cannot play %s (%s)", voice.path.c_str(), Mix_GetError());
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    if (paused) {
        Mix_Pause(channel);
        g_channelBytes[channel].store(startBytes, std::memory_order_relaxed);
        Mix_Volume(channel, toMixerVolume(voice.volume));
    }
    return true;
}

bool startChunk(Engine& e, int audioId, Mix_Chunk* chunk, Voice* voice) {
    const int channel = freeChannel(e);
    if (channel < 0) {
        log(LogLevel::kWarning, "audio: all %d channels busy, %s not played", kMaxChannels,
            voice->path.c_str());
        return false;
    }
    if (!playOnChannel(channel, chunk, *voice, 0, false)) return false;
    e.channelOwners[channel] = audioId;
    voice->channel = channel;
    voice->chunk = chunk;
    return true;
}

// The mixer cannot seek in a sound played from memory: its channel starts again on a piece that
// begins at the new time.
bool seekChunk(const Engine& e, Voice* voice, double seconds) {
    const auto frameBytes = static_cast<uint64_t>(e.output.bytesPerFrame);
    const uint64_t frames = frameBytes > 0 ? voice->chunk->alen / frameBytes : 0;
    auto frame = static_cast<uint64_t>(seconds * e.output.frequency);
    if (frames == 0 || (frame >= frames && !voice->loop)) return false;
    frame %= frames;
    const uint64_t offset = frame * frameBytes;
    const bool paused = Mix_Paused(voice->channel) != 0;
    if (voice->loop) {
        // A copy turned round would hold the whole sound a second time (megabytes for a track).
        Mix_HaltChannel(voice->channel);
        const bool played = playOnChannel(voice->channel, voice->chunk, *voice, offset, paused, true);
        voice->piece.reset();  // no channel plays it now
        return played;
    }
    audio::PiecePtr piece = audio::makeSeekPiece(*voice->chunk, static_cast<uint32_t>(offset));
    if (!piece) return false;
    Mix_HaltChannel(voice->channel);
    if (!playOnChannel(voice->channel, piece.get(), *voice, offset, paused)) return false;
    voice->piece = std::move(piece);  // frees the previous piece, which no channel plays now
    return true;
}

bool startStream(Engine& e, int audioId, Mix_Music* music, Voice* voice) {
    Mix_VolumeMusic(toMixerVolume(voice->volume));
    if (Mix_PlayMusic(music, voice->loop ? -1 : 0) < 0) {
        log(LogLevel::kWarning, "audio: cannot stream %s (%s)", voice->path.c_str(), Mix_GetError());
        return false;
    }
    // Paused by pauseAll while nothing streamed: a new track starts playing.
    Mix_ResumeMusic();
    e.streamOwner = audioId;
    voice->channel = -1;
    voice->music = music;
    return true;
}

double chunkSeconds(const Engine& e, const Mix_Chunk* chunk) {
    const double bytesPerSecond = static_cast<double>(e.output.frequency) * e.output.bytesPerFrame;
    return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
}

void haltVoice(Engine& e, int audioId, const Voice& voice) {
    if (!voice.failed) {
        if (voice.channel >= 0) {
            Mix_HaltChannel(voice.channel);
        } else if (e.streamOwner == audioId) {
            Mix_HaltMusic();
        }
    }
    releaseOutput(e, audioId, voice);
}

}  // namespace

bool AudioEngine::lazyInit() {
    Engine& e = engine();
    if (e.open) return true;
    if (e.unavailable) return false;
    if (!audio::openDevice(&e.output)) {
        e.unavailable = true;
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    e.channelOwners.assign(kInitialChannels, kInvalid);
    e.streamOwner = kInvalid;
    e.open = true;
    FrameHooks::add(&AudioEngine::update);  // the main loop reaps ended sounds from now on
    return true;
}

void AudioEngine::end() {
    Engine& e = engine();
    e.unavailable = false;
    if (!e.open) return;
    FrameHooks::remove(&AudioEngine::update);
    stopAll();
    e.cache.clear();
    e.finished.clear();
    audio::closeDevice();
    e.channelOwners.clear();
    e.output = audio::DeviceFormat{};
    e.open = false;
}

std::string AudioEngine::getDriverName() {
    return engine().open ? engine().output.driver : std::string();
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    if (!lazyInit()) return kInvalid;
    Engine& e = engine();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log(LogLevel::kWarning, "audio: no sound file %s", path.c_str());
        return kInvalid;
    }
    audio::CachedSound* sound = e.cache.load(fullPath);
    if (!sound) return kInvalid;
    reap(e);

    Voice voice;
    voice.path = path;
    voice.fullPath = fullPath;
    voice.loop = loop;
    voice.volume = clampVolume(volume);
    const int audioId = e.nextId;
    bool started = false;
    if (sound->isLong && e.streamOwner == kInvalid) {
        started = startStream(e, audioId, sound->music, &voice);
    } else if (Mix_Chunk* chunk = sound->isLong ? e.cache.chunkOf(fullPath, sound) : sound->chunk) {
        started = startChunk(e, audioId, chunk, &voice);
    }
    if (!started) return kInvalid;
    e.nextId = e.nextId == INT_MAX ? 0 : e.nextId + 1;
    e.voices.emplace(audioId, std::move(voice));
    return audioId;
}

bool AudioEngine::preload(const std::string& path) {
    if (!lazyInit()) return false;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return !fullPath.empty() && engine().cache.load(fullPath) != nullptr;
}

void AudioEngine::stop(int audioId) {
    Voice* voice = findVoice(audioId);
    if (!voice) return;
    Engine& e = engine();
    haltVoice(e, audioId, *voice);
    e.voices.erase(audioId);
}

void AudioEngine::pause(int audioId) {
    Voice* voice = findVoice(audioId);
    if (!voice || voice->failed) return;
    if (voice->channel >= 0) {
        waitForFirstTick();
        Mix_Pause(voice->channel);
    } else {
        Mix_PauseMusic();
    }
}

void AudioEngine::resume(int audioId) {
    Voice* voice = findVoice(audioId);
    if (!voice || voice->failed) return;
    if (voice->channel >= 0) {
        Mix_Resume(voice->channel);
    } else {
        Mix_ResumeMusic();
    }
}

void AudioEngine::stopAll() {
    Engine& e = engine();
    if (!e.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    e.voices.clear();
    std::fill(e.channelOwners.begin(), e.channelOwners.end(), kInvalid);
    e.streamOwner = kInvalid;
}

void AudioEngine::pauseAll() {
    if (!engine().open) return;
    waitForFirstTick();
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioEngine::resumeAll() {
    if (!engine().open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void AudioEngine::setVolume(int audioId, float volume) {
    Voice* voice = findVoice(audioId);
    if (!voice) return;
    voice->volume = clampVolume(volume);
    if (voice->failed) return;
    if (voice->channel >= 0) {
        Mix_Volume(voice->channel, toMixerVolume(voice->volume));
    } else {
        Mix_VolumeMusic(toMixerVolume(voice->volume));
    }
}

float AudioEngine::getVolume(int audioId) {
    const Voice* voice = findVoice(audioId);
    return voice ? voice->volume : 0.0f;
}

bool AudioEngine::isLoop(int audioId) {
    const Voice* voice = findVoice(audioId);
    return voice && voice->loop;
}

std::string AudioEngine::getPath(int audioId) {
    const Voice* voice = findVoice(audioId);
    return voice ? voice->path : std::string();
}

bool AudioEngine::setCurrentTime(int audioId, float seconds) {
    Voice* voice = findVoice(audioId);
    if (!voice || voice->failed || !(seconds >= 0.0f)) return false;
    if (voice->channel >= 0) return seekChunk(engine(), voice, seconds);
    return Mix_SetMusicPosition(seconds) == 0;
}

float AudioEngine::getCurrentTime(int audioId) {
    const Voice* voice = findVoice(audioId);
    if (!voice || voice->failed) return TIME_UNKNOWN;
    if (voice->channel < 0) {
        const double position = Mix_GetMusicPosition(voice->music);
        return position < 0 ? TIME_UNKNOWN : static_cast<float>(position);
    }
    const Engine& e = engine();
    const double bytesPerSecond = static_cast<double>(e.output.frequency) * e.output.bytesPerFrame;
    if (bytesPerSecond <= 0) return TIME_UNKNOWN;
    double seconds = g_channelBytes[voice->channel].load(std::memory_order_relaxed) / bytesPerSecond;
    const double length = chunkSeconds(e, voice->chunk);
    if (length > 0) seconds = voice->loop ? std::fmod(seconds, length) : std::min(seconds, length);
    return static_cast<float>(seconds);
}

float AudioEngine::getDuration(int audioId) {
    const Voice* voice = findVoice(audioId);
    if (!voice) return TIME_UNKNOWN;
    if (voice->chunk) return static_cast<float>(chunkSeconds(engine(), voice->chunk));
    const double duration = Mix_MusicDuration(voice->music);
    return duration < 0 ? TIME_UNKNOWN : static_cast<float>(duration);
}

AudioState AudioEngine::getState(int audioId) {
    const Voice* voice = findVoice(audioId);
    if (!voice) return AudioState::kInvalid;
    if (voice->failed) return AudioState::kError;
    const bool paused = voice->channel >= 0 ? Mix_Paused(voice->channel) != 0 : Mix_PausedMusic() != 0;
    return paused ? AudioState::kPaused : AudioState::kPlaying;
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    if (Voice* voice = findVoice(audioId)) voice->onFinish = std::move(callback);
}

void AudioEngine::update() {
    Engine& e = engine();
    if (!e.open) return;
    reap(e);
    // Callbacks may play or stop sounds: run them from a list of their own.
    std::vector<Finished> finished = std::move(e.finished);
    e.finished.clear();
    for (Finished& item : finished) item.callback(item.audioId, item.path);
}

void AudioEngine::uncache(const std::string& path) {
    Engine& e = engine();
    if (!e.open) return;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return;
    for (auto it = e.voices.begin(); it != e.voices.end();) {
        if (it->second.fullPath == fullPath) {
            haltVoice(e, it->first, it->second);
            it = e.voices.erase(it);
        } else {
            ++it;
        }
    }
    e.cache.erase(fullPath);
}

void AudioEngine::uncacheAll() {
    Engine& e = engine();
    if (!e.open) return;
    stopAll();
    e.cache.clear();
}

void AudioEngine::uncacheUnused() {
    Engine& e = engine();
    if (!e.open) return;
    reap(e);
    std::set<std::string> held;
    for (const auto& [audioId, voice] : e.voices) held.insert(voice.fullPath);
    e.cache.eraseAllBut(held);
}

int AudioEngine::getPlayingAudioCount() {
    Engine& e = engine();
    if (!e.open) return 0;
    reap(e);
    return static_cast<int>(std::count_if(e.voices.begin(), e.voices.end(),
                                          [](const auto& entry) { return !entry.second.failed; }));
}

}  // namespace eng
