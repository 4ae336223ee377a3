// Loaded sounds by full path: short ones decoded whole, long tracks opened for streaming.
#include "engine/audio/audio_cache.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace eng::audio {
namespace {

// Decodes a whole file. The mixer frees a source handed to it on most paths but not all (a file
// too short to hold a header leaks it), so the file stays ours and is closed here.
Mix_Chunk* decodeWhole(const std::string& fullPath) {
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

void freeSound(CachedSound& sound) {
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
    if (sound.music) Mix_FreeMusic(sound.music);
    sound = CachedSound{};
}

}  // namespace

CachedSound* AudioCache::load(const std::string& fullPath) {
    auto found = sounds_.find(fullPath);
    if (found != sounds_.end()) return &found->second;

    CachedSound sound;
    // Opening a stream reads only the file's header, which tells its length; a short sound is
    // then decoded whole so that many copies can play at once.
    if (Mix_Music* music = Mix_LoadMUS(fullPath.c_str())) {
        if (Mix_MusicDuration(music) >= kLongTrackSeconds) {
            sound.music = music;
            sound.isLong = true;
        } else {
            Mix_FreeMusic(music);
        }
    }
    if (!sound.isLong) {
        sound.chunk = decodeWhole(fullPath);
        if (!sound.chunk) {
            log(LogLevel::kWarning, "audio: cannot play %s (%s)", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
    }
    return &sounds_.emplace(fullPath, sound).first->second;
}

Mix_Chunk* AudioCache::chunkOf(const std::string& fullPath, CachedSound* sound) {
    if (!sound->chunk) {
        sound->chunk = decodeWhole(fullPath);
        if (!sound->chunk)
            log(LogLevel::kWarning, "audio: cannot decode %s (%s)", fullPath.c_str(), Mix_GetError());
    }
    return sound->chunk;
}

void AudioCache::erase(const std::string& fullPath) {
    auto found = sounds_.find(fullPath);
    if (found == sounds_.end()) return;
    freeSound(found->second);
    sounds_.erase(found);
}

void AudioCache::eraseAllBut(const std::set<std::string>& keep) {
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        freeSound(it->second);
        it = sounds_.erase(it);
    }
}

void AudioCache::clear() {
    for (auto& [path, sound] : sounds_) freeSound(sound);
    sounds_.clear();
}

}  // namespace eng::audio
