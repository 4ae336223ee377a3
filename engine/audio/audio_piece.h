// What a sound played from memory plays after a seek: its rest, or for a loop the whole turned round.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace eng::audio {

/// Frees a chunk made by `makeSeekPiece` (never the sample data it points into).
struct PieceDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using PiecePtr = std::unique_ptr<Mix_Chunk, PieceDeleter>;

/// A chunk that sounds like `whole` from byte `offset` on (a multiple of the frame size below
/// its length). Played once, it is a view of the rest of `whole`. Looped, it is a copy of
/// `whole` turned round to start at `offset` (kept in *storage), so every later pass is also the
/// whole sound from that point. Neither may outlive `whole`; none when the mixer refuses.
PiecePtr makeSeekPiece(const Mix_Chunk& whole, uint32_t offset, bool loop, std::vector<uint8_t>* storage);

}  // namespace eng::audio
