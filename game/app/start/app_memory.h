// What a scene alone held goes when it leaves: its sheets, textures and sounds, and the heap's freed pages.
#pragma once

namespace CxAppMemory {

/// From now on, once a scene has left and its nodes are gone, the sprite sheets, textures and
/// sounds nothing else holds are dropped and the allocator gives its free pages back. Once only.
void install();

/// What install() does after a scene left (for tests).
void dropWhatNothingHolds();

}  // namespace CxAppMemory
