// The key-value store with a key prefix and two passcodes for storing integers scrambled.
#pragma once

#include <string>

#include "framework/storage/user_default.h"
#include "framework/storage/value64.h"

namespace ccx {

/// Adds a key prefix (put in front of every key given to this class's operations, not to the
/// inherited typed getters and setters) and two passcodes. Integers go in scrambled (ciphered),
/// come back unscrambled (restored), or go in plainly (direct); every stored form is a signed
/// decimal text. This form scrambles with `CCxALogicCipherDef`.
class CCxUserDefaultALC : public CCxUserDefault {
public:
    ~CCxUserDefaultALC() override;

    /// Scrambles value and stores it under prefix + key; false (nothing stored) when scrambling or
    /// storing fails.
    virtual bool setCipheredIntegerForKey(const std::string& key, int value);
    /// The scrambled form of value.
    virtual bool getCipheredInteger(int* out, int value);
    /// Stores value plainly under prefix + key; false when the store refused it.
    virtual bool setDirectIntegerForKey(const std::string& key, int value);
    /// Reads prefix + key and unscrambles it. A missing key unscrambles the stored value 0, which
    /// is not in general 0: test `isKeyExist` first.
    virtual bool getRestoredIntegerForKey(int* out, const std::string& key);
    /// The inverse of `getCipheredInteger`.
    virtual bool getRestoredInteger(int* out, int stored);
    /// The plain value under prefix + key, 0 when missing.
    virtual void getDirectIntegerForKey(int* out, const std::string& key);

    /// passA from the bytes of text (no terminator), passB from the eight bytes of seed.
    void setPassCode(const std::string& text, const CCxValue64& seed);
    const CCxValue64& getPassA() const { return passA_; }
    const CCxValue64& getPassB() const { return passB_; }

    void setKeyPrefix(const std::string& prefix) { prefix_ = prefix; }
    const std::string& getKeyPrefix() const { return prefix_; }

    /// Whether prefix + key is stored. (The base form, `CCxUserDefault::isKeyExist`, takes a
    /// full key.)
    bool isKeyExist(const std::string& key) const;
    /// The digest of a byte block; it does not use the passcodes.
    static CCxValue64 getDigest(const void* data, unsigned length);

protected:
    std::string fullKey(const std::string& key) const { return prefix_ + key; }

    CCxValue64 passA_;
    CCxValue64 passB_;
    std::string prefix_;
};

}  // namespace ccx
