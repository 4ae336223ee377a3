// What a scene alone held goes when it leaves: its sheets, textures and sounds, and the heap's freed pages.
#include "game/app/start/app_memory.h"

#include <cstdlib>  // tells whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/audio_engine.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite_frame_cache.h"

namespace CxAppMemory {

void install() {
    static const bool installed = [] {
        eng::Director::addSceneLeftHook(&dropWhatNothingHolds);
        return true;
    }();
    (void)installed;
}

void dropWhatNothingHolds() {
    // Scenes also empty the caches when they start, but the scene before them still stands then
    // and keeps its sheets: without this the title's pictures stayed through the whole match.
    eng::SpriteFrameCache::getInstance()->removeUnusedSheets();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    // Sounds a scene played stay decoded until it goes; the next scene's load again when played.
    eng::AudioEngine::uncacheUnused();
#if defined(__GLIBC__)
    // Freed small blocks (a scene's nodes, labels, decoded sounds under the mapping threshold)
    // otherwise stay resident in the heap until its top happens to come free.
    malloc_trim(0);
#endif
}

}  // namespace CxAppMemory
