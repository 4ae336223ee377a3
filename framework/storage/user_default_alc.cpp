// The key-value store with a key prefix and scrambled integers.
#include "framework/storage/user_default_alc.h"

#include <cstdint>

#include "framework/storage/logic_cipher_def.h"

namespace ccx {
namespace {

// Stores integers under prefixed keys, plainly or scrambled with two passcodes. The ciphered
// setter and restoring getter pass through the virtual conversions and the direct accessors, so a
// subclass can change the scrambling by overriding the two conversions alone. The seed is split
// low byte first, whatever the machine's byte order.
void toBytes(const CCxValue64& value, uint8_t (&bytes)[8]) {
    const uint64_t word = value.toU64();
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace

CCxUserDefaultALC::~CCxUserDefaultALC() = default;

bool CCxUserDefaultALC::setCipheredIntegerForKey(const std::string& key, int value) {
    int ciphered = 0;
    if (!getCipheredInteger(&ciphered, value)) return false;
    return setDirectIntegerForKey(key, ciphered);
}

bool CCxUserDefaultALC::getCipheredInteger(int* out, int value) {
    return CCxALogicCipherDef::encode(out, &value, 4, &passA_, &passB_);
}

bool CCxUserDefaultALC::setDirectIntegerForKey(const std::string& key, int value) {
    return setIntegerForKey(fullKey(key).c_str(), value);
}

bool CCxUserDefaultALC::getRestoredIntegerForKey(int* out, const std::string& key) {
    int stored = 0;
    getDirectIntegerForKey(&stored, key);
    return getRestoredInteger(out, stored);
}

bool CCxUserDefaultALC::getRestoredInteger(int* out, int stored) {
    return CCxALogicCipherDef::decode(out, &stored, 4, &passA_, &passB_);
}

void CCxUserDefaultALC::getDirectIntegerForKey(int* out, const std::string& key) {
    if (out) *out = getIntegerForKey(fullKey(key).c_str());
}

// Values already stored are not rewritten, so they must be restored with the passcodes they were
// ciphered with.
void CCxUserDefaultALC::setPassCode(const std::string& text, const CCxValue64& seed) {
    CCxALogicCipherDef::makePasscode(&passA_, text.data(), static_cast<unsigned>(text.size()));
    uint8_t bytes[8];
    toBytes(seed, bytes);
    CCxALogicCipherDef::makePasscode(&passB_, bytes, sizeof bytes);
}

bool CCxUserDefaultALC::isKeyExist(const std::string& key) const {
    // The qualified call is needed: this class's overload hides the base one, so an unqualified
    // call would convert the text back to a string and recurse, adding the prefix each time.
    return CCxUserDefault::isKeyExist(fullKey(key).c_str());
}

CCxValue64 CCxUserDefaultALC::getDigest(const void* data, unsigned length) {
    return CCxALogicCipherDef::getDigestV2(data, length);
}

}  // namespace ccx
