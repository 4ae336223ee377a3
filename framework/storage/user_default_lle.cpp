// The save file's integer scrambling: add and XOR with the passcodes' words.
#include "framework/storage/user_default_lle.h"

#include <cstdint>

namespace ccx {

CCxUserDefaultLLE::~CCxUserDefaultLLE() = default;

bool CCxUserDefaultLLE::getCipheredInteger(int* out, int value) {
    if (!out) return false;
    const auto v = static_cast<uint32_t>(value);
    *out = static_cast<int>(passA_.hi ^ ((passA_.lo ^ (v - passB_.lo)) - passB_.hi));
    return true;
}

bool CCxUserDefaultLLE::getRestoredInteger(int* out, int stored) {
    if (!out) return false;
    const auto c = static_cast<uint32_t>(stored);
    *out = static_cast<int>(passB_.lo + (passA_.lo ^ (passB_.hi + (c ^ passA_.hi))));
    return true;
}

}  // namespace ccx
