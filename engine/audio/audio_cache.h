// Loaded sounds by full path: short ones decoded whole, long tracks opened for streaming.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::audio {

/// One loaded file. A short sound has only its decoded chunk. A long track has its stream, and
/// also a decoded chunk once it was needed while the single stream was busy.
struct CachedSound {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    bool isLong = false;
};

/// The sounds loaded so far. Loading decides once per file whether it is a long track: one of at
/// least `kLongTrackSeconds` is streamed rather than decoded into memory.
class AudioCache {
  public:
    static constexpr double kLongTrackSeconds = 10.0;

    AudioCache() = default;
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;
    ~AudioCache() { clear(); }

    /// The file's entry, loading it on first use; none when it cannot be decoded (not kept, so a
    /// file fixed later loads then).
    CachedSound* load(const std::string& fullPath);
    /// The entry's decoded chunk, decoding it now for a long track; none when that fails.
    Mix_Chunk* chunkOf(const std::string& fullPath, CachedSound* sound);
    /// Frees one file's data. Nothing of it may still be playing.
    void erase(const std::string& fullPath);
    /// Frees everything. Nothing may still be playing.
    void clear();
    /// Frees every file but those named in `keep` (full paths). None of them may still be playing.
    void eraseAllBut(const std::set<std::string>& keep);
    bool contains(const std::string& fullPath) const { return sounds_.count(fullPath) != 0; }

  private:
    std::unordered_map<std::string, CachedSound> sounds_;
};

}  // namespace eng::audio
