// One-call scrambling, the passcode fold and the 64-bit digest of the persistence layer.
#pragma once

#include "framework/storage/value64.h"

namespace ccx {

/// Stateless entry points over `CCxALogicCipher`, and the passcode and digest folds.
/// None of this withstands analysis; it is deterministic, reversible where stated and the same
/// on every run, which is all the save file needs.
class CCxALogicCipherDef {
public:
    /// Folds a byte string into a 64-bit passcode; an empty string gives 0. Does nothing when out
    /// or data is null.
    static void makePasscode(CCxValue64* out, const void* data, unsigned length);

    /// The digest of a byte block; a null block gives 0, an empty one the fixed initial value.
    /// It does not depend on any passcode.
    static CCxValue64 getDigestV2(const void* data, unsigned length);
    /// Stores the digest into out when out is given.
    static void getDigestV2(CCxValue64* out, const void* data, unsigned length);

    /// Scrambles length bytes of source into destination (which may be source itself) with a
    /// fresh scrambler; true when every byte was processed.
    static bool encode(void* destination, const void* source, unsigned length, const CCxValue64* passA,
                       const CCxValue64* passB);
    /// Restores what `encode` produced with the same passcodes.
    static bool decode(void* destination, const void* source, unsigned length, const CCxValue64* passA,
                       const CCxValue64* passB);
};

}  // namespace ccx
