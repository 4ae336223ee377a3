// The merged string table that every text the player reads is looked up in.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/value.h"

namespace ccx {

/// One table of texts by key, merged from every loaded file: the first definition of a key wins.
/// Entries are engine values: text, or numbers and bools that are turned into text on lookup.
class CCxStringResource {
public:
    /// The single table, created on first use.
    static CCxStringResource* ref();
    /// Drops the single table; the next `ref()` starts empty.
    static void destroy();

    /// Reads a string table file (a property list whose top element is a dict, found along the
    /// engine's resource search paths) and adds every entry whose key is not yet present. Texts,
    /// numbers and bools are taken; lists and dicts are not texts and are left out. True when the
    /// file was read; a missing or unreadable file adds nothing and gives false.
    bool load(std::string_view path);

    /// Adds one text unless the key is already present; true when it was added.
    bool insert(std::string_view key, std::string_view text);
    /// Adds one value (text, number or bool) unless the key is already present or the value is
    /// not a text or number; true when it was added.
    bool insertValue(std::string_view key, const eng::Value& value);

    /// The text of a key, or the empty text when the key is unknown.
    const std::string& getString(std::string_view key) const;
    /// The value of a key as it was loaded, or none.
    const eng::Value& getValue(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    size_t size() const { return table_.size(); }

private:
    struct Entry {
        eng::Value value;
        std::string text;  // the lookup text of a number or bool, made once when added
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> table_;
};

/// The text of a key in the merged string table; an unknown key gives the empty text, never the key.
const std::string& CCxGetStr(std::string_view key);

}  // namespace ccx
