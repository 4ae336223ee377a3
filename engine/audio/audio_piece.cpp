// What a sound played from memory plays after a seek: a view of its rest.
#include "engine/audio/audio_piece.h"

#include <SDL_mixer.h>

namespace eng::audio {

void PieceDeleter::operator()(Mix_Chunk* chunk) const {
    // A chunk over borrowed samples is not "allocated": the mixer frees only the chunk itself.
    if (chunk) Mix_FreeChunk(chunk);
}

PiecePtr makeSeekPiece(const Mix_Chunk& whole, uint32_t offset) {
    if (offset >= whole.alen) return nullptr;
    return PiecePtr(Mix_QuickLoad_RAW(whole.abuf + offset, whole.alen - offset));
}

}  // namespace eng::audio
