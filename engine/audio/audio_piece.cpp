// What a sound played from memory plays after a seek: its rest, or for a loop the whole turned round.
#include "engine/audio/audio_piece.h"

#include <SDL_mixer.h>

namespace eng::audio {

void PieceDeleter::operator()(Mix_Chunk* chunk) const {
    // A chunk over borrowed samples is not "allocated": the mixer frees only the chunk itself.
    if (chunk) Mix_FreeChunk(chunk);
}

PiecePtr makeSeekPiece(const Mix_Chunk& whole, uint32_t offset, bool loop, std::vector<uint8_t>* storage) {
    if (offset >= whole.alen) return nullptr;
    const Uint8* samples = whole.abuf;
    if (!loop) return PiecePtr(Mix_QuickLoad_RAW(whole.abuf + offset, whole.alen - offset));
    storage->assign(samples + offset, samples + whole.alen);
    storage->insert(storage->end(), samples, samples + offset);
    return PiecePtr(Mix_QuickLoad_RAW(storage->data(), static_cast<Uint32>(storage->size())));
}

}  // namespace eng::audio
