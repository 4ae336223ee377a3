// What a sound played from memory plays after a seek: a view of its rest.
#pragma once

#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace eng::audio {

/// Frees a chunk made by `makeSeekPiece` (never the sample data it points into).
struct PieceDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using PiecePtr = std::unique_ptr<Mix_Chunk, PieceDeleter>;

/// A chunk that sounds like `whole` from byte `offset` on (a multiple of the frame size below
/// its length): a view of the rest of `whole`, no copy, which must not outlive it; none when
/// the mixer refuses. (A looping sound seeks without a piece: see the audio engine.)
PiecePtr makeSeekPiece(const Mix_Chunk& whole, uint32_t offset);

}  // namespace eng::audio
