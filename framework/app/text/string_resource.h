// The merged string table that every text the player reads is looked up in.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace ccx {

/// One table of texts by key, merged from every loaded file: the first definition of a key wins.
class CCxStringResource {
public:
    /// The single table, created on first use.
    static CCxStringResource* ref();
    /// Drops the single table; the next `ref()` starts empty.
    static void destroy();

    /// Adds one entry unless the key is already present; true when it was added.
    bool insert(std::string_view key, std::string_view text);
    /// The text of a key, or the empty text when the key is unknown.
    const std::string& getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    size_t size() const { return table_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> table_;
};

/// The text of a key in the merged string table; an unknown key gives the empty text, never the key.
const std::string& CCxGetStr(std::string_view key);

}  // namespace ccx
