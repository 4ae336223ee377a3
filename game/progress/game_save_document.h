// The save file's key-value document: the scrambled store, with the strict reads the save file needs.
#pragma once

#include <string>
#include <vector>

#include "framework/storage/user_default_lle.h"

/// The `CCxUserDefaultLLE` store of the progress file, able to list its keys and to tell whether a
/// value's text is exactly what this program writes. The save file refuses anything else, so a
/// value text edited to "12abc" or "99999999999" is not quietly read as some number.
class CxGameSaveDocument : public ccx::CCxUserDefaultLLE {
  public:
    ~CxGameSaveDocument() override;

    /// The names of every element under the root, in document order; empty without a document.
    std::vector<std::string> getKeys() const;
    /// True when prefix + key holds the exact "%d" text of a signed 32-bit value: an optional "-",
    /// then digits without a leading zero (or the single digit 0), nothing around them.
    bool isCanonicalInteger(const std::string& key) const;
    /// True when the document has the shape this program writes: a root without attributes that
    /// holds only elements (and the layout between them), each without attributes or elements of
    /// its own and with at most one text, no key twice, and at most maxKeys keys. Checked before
    /// any value is looked up: each lookup walks the elements, so a file of many keys would cost
    /// the square of its size.
    bool hasSaveShape(size_t maxKeys) const;
};
