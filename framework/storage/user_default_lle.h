// The key-value store whose integers are scrambled with a light add-and-XOR form.
#pragma once

#include "framework/storage/user_default_alc.h"

namespace ccx {

/// The save file's store: the same as `CCxUserDefaultALC` but each integer is scrambled on its
/// own with word arithmetic on the passcodes' halves. With all-zero passcodes values are stored
/// unchanged.
class CCxUserDefaultLLE : public CCxUserDefaultALC {
public:
    ~CCxUserDefaultLLE() override;

    /// A.hi ^ ((A.lo ^ (v - B.lo)) - B.hi), modulo 2^32; false only for a null out.
    bool getCipheredInteger(int* out, int value) override;
    /// B.lo + (A.lo ^ (B.hi + (c ^ A.hi))), the exact inverse; false only for a null out.
    bool getRestoredInteger(int* out, int stored) override;
};

}  // namespace ccx
