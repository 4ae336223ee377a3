// One-call scrambling, the passcode fold and the digest.
#include "framework/storage/logic_cipher_def.h"

#include <cstdint>

#include "framework/storage/logic_cipher.h"
#include "framework/storage/logic_cipher_constants.h"

namespace ccx {
namespace {

namespace k = cipher_constants;

// Folds byte strings into 64-bit values and wraps the scrambler in single calls. Both folds XOR
// input bytes into eight byte slots, and this helper packs the slots into a value with slot 0 as
// the lowest byte. `encode` and `decode` each build a local cipher, begin it and process the block
// in one go, so nothing carries over between calls.
CCxValue64 fromBytes(const uint8_t (&bytes)[8]) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return CCxValue64::fromU64(value);
}

}  // namespace

void CCxALogicCipherDef::makePasscode(CCxValue64* out, const void* data, unsigned length) {
    if (!out || !data) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t folded[8] = {};
    // Each pass XORs the whole input into the slots again from another start. The single byte 0x41
    // lands in slots 0, 1, 3 and 7 and gives 0x4100000041004141.
    for (uint8_t start : k::kPasscodeStarts) {
        unsigned j = start;
        for (unsigned i = 0; i < length; ++i) {
            if (j > 7) j = 0;
            folded[j] ^= bytes[i];
            ++j;
        }
    }
    *out = fromBytes(folded);
}

CCxValue64 CCxALogicCipherDef::getDigestV2(const void* data, unsigned length) {
    if (!data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t digest[8];
    // Unpacked lowest byte first, the same order `fromBytes` packs in, so an empty block returns
    // the initial value unchanged.
    for (int i = 0; i < 8; ++i) digest[i] = static_cast<uint8_t>(k::kDigestInitial >> (8 * i));
    uint32_t position = 0;  // wraps modulo 2^32, a multiple of 8, so the byte slots stay consistent
    for (unsigned i = 0; i < length; ++i) {
        const uint32_t q = i % k::kDigestModulus;
        for (uint8_t offset : k::kDigestOffsets) digest[(position + offset) % 8] ^= bytes[i];
        // The steps run 1, 2, 3, 4, 1, 2, 3 and then repeat, so byte 1 is folded from position 1
        // and byte 2 from position 3.
        position += (q & k::kDigestMask) + k::kDigestStep;
    }
    return fromBytes(digest);
}

void CCxALogicCipherDef::getDigestV2(CCxValue64* out, const void* data, unsigned length) {
    if (out) *out = getDigestV2(data, length);
}

bool CCxALogicCipherDef::encode(void* destination, const void* source, unsigned length,
                                const CCxValue64* passA, const CCxValue64* passB) {
    CCxALogicCipher cipher;
    // `begin` rejects a zero length or one that is not a multiple of 4, and a refused destination
    // makes the cipher return 0, so either case gives false.
    return cipher.begin(source, length, passA, passB) && cipher.encode(destination, length) == length;
}

bool CCxALogicCipherDef::decode(void* destination, const void* source, unsigned length,
                                const CCxValue64* passA, const CCxValue64* passB) {
    CCxALogicCipher cipher;
    return cipher.begin(source, length, passA, passB) && cipher.decode(destination, length) == length;
}

}  // namespace ccx
