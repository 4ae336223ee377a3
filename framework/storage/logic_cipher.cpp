// The scrambler: an 80-byte state stirred after every word, eight operations chosen by it.
#include "framework/storage/logic_cipher.h"

#include <algorithm>
#include <new>

#include "framework/storage/logic_cipher_constants.h"
#include "framework/storage/logic_cipher_ops.h"

namespace ccx {
namespace {

namespace k = cipher_constants;

// Words are little-endian whatever the host, and may sit at any byte offset. They are put
// together byte by byte on purpose: GCC 12 at -O2 miscompiles the chains below when the words
// are moved with memcpy (overlapping words one byte apart); the frozen vectors catch that.
uint32_t loadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void storeWord(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}
void storeValue(uint8_t* p, const CCxValue64& value) {
    storeWord(p, value.lo);
    storeWord(p + 4, value.hi);
}

// Do [a, a + n) and [b, b + n) share a byte? Compared as addresses, not as pointers into one array.
bool overlaps(const void* a, const void* b, unsigned n) {
    auto pa = reinterpret_cast<uintptr_t>(a);
    auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + n && pb < pa + n;
}

constexpr unsigned kLastWord = CCxALogicCipher::kStateSize - 4;  // 76

}  // namespace

void CCxALogicCipher::updateState(uint8_t* s, uint32_t a, uint32_t b) {
    uint8_t t[8];
    storeWord(t, toggleBits(a, loadWord(s) ^ k::kStateMaskA));
    storeWord(t + 4, toggleBits(b, loadWord(s + 4) ^ k::kStateMaskB));

    // Byte walk: rewrite up to twenty bytes, each step's stride read from the byte before it.
    unsigned i = 1;
    for (int step = 0; step < 20 && i < kStateSize; ++step) {
        s[i] = t[(s[i] & 7u) ^ k::kSelectorMask];
        i += (s[i - 1] & 7u) + 1;
    }
    // Word flips: complement and byte-reverse eight words picked by the toggled pair.
    for (unsigned j = 0; j < 8; ++j) {
        unsigned d = t[j] & 0x7Fu;
        if (d > kLastWord) d = t[j] & k::kOffsetMask;
        uint32_t w = ~loadWord(s + d);
        storeWord(s + d, (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24));
    }
    // Forward, then backward chain over the overlapping words.
    for (unsigned p = 0; p < kLastWord; ++p) storeWord(s + p, loadWord(s + p) ^ loadWord(s + p + 1));
    for (unsigned p = kLastWord; p-- > 0;) storeWord(s + p, loadWord(s + p) ^ loadWord(s + p + 1));
}

bool CCxALogicCipher::begin(const void* source, unsigned length, const CCxValue64* passA,
                            const CCxValue64* passB) {
    if (length == 0 || length % 4 != 0 || length >= 0x80000000u) return false;
    if (!source || !passA || !passB) return false;

    state_.reset(new (std::nothrow) uint8_t[kStateSize]);
    cursor_ = static_cast<const uint8_t*>(source);
    remaining_ = length;
    if (!state_) return true;  // the following encode/decode fail for want of a state

    for (unsigned copy = 0; copy < kStateSize; copy += 16) {
        storeValue(state_.get() + copy, *passB);
        storeValue(state_.get() + copy + 8, *passA);
    }
    for (int round = 0; round < 10; ++round) updateState(state_.get(), passB->hi, passB->lo);
    return true;
}

bool CCxALogicCipher::checkCall(const void* destination, unsigned length) const {
    if (!destination || length == 0 || length % 4 != 0) return false;
    if (!state_ || !cursor_ || remaining_ == 0) return false;
    if (destination != cursor_ && overlaps(destination, cursor_, length)) return false;
    return true;
}

unsigned CCxALogicCipher::encode(void* destination, unsigned length) {
    if (!checkCall(destination, length)) return 0;
    const unsigned n = std::min(length, remaining_);
    auto* out = static_cast<uint8_t*>(destination);
    uint8_t* s = state_.get();
    for (unsigned done = 0; done < n; done += 4) {
        const uint32_t x = loadWord(cursor_);
        uint32_t y = x;
        for (unsigned j = 0; j < 8; ++j) y = invokeEncode(s[j] & 7u, y, loadWord(s + 16 + 4 * j));
        storeWord(out, y);
        updateState(s, x, y);
        cursor_ += 4;
        out += 4;
    }
    remaining_ -= n;
    return n;
}

unsigned CCxALogicCipher::decode(void* destination, unsigned length) {
    if (!checkCall(destination, length)) return 0;
    const unsigned n = std::min(length, remaining_);
    auto* out = static_cast<uint8_t*>(destination);
    uint8_t* s = state_.get();
    for (unsigned done = 0; done < n; done += 4) {
        const uint32_t y = loadWord(cursor_);
        uint32_t x = y;
        for (unsigned j = 8; j-- > 0;) x = invokeDecode(s[j] & 7u, x, loadWord(s + 16 + 4 * j));
        storeWord(out, x);
        updateState(s, x, y);
        cursor_ += 4;
        out += 4;
    }
    remaining_ -= n;
    return n;
}

}  // namespace ccx
