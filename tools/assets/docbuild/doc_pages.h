// The documents as the game reads them: the hand names and opes that their sources name are
// written in from the hand table and the string table of the document's language.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assets {

/// A hand's display name ("I.Guild"), its word alone ("Guild") and its opes, by the hand's key
/// ("guild1").
struct HandFacts {
    std::string name;
    std::string word;
    int opes = 0;
};
using HandFactTable = std::map<std::string, HandFacts>;

/// The hand table's names and opes with the hand names of one string table file loaded
/// ("string.xml" or "string-ja.xml"); empty when the file cannot be read.
HandFactTable loadHandFacts(const std::string& stringTablePath);

/// The string table a document takes its names from: "string-ja.xml" for a document whose name
/// ends in "-ja" before its extension, else "string.xml", in the folder stringDir.
std::string stringTableFor(const std::string& documentPath, const std::string& stringDir);

/// The document's text with every <hand-name key="K"/> replaced by hand K's display name, every
/// <hand-word key="K"/> by its word without the level (both XML escaped) and every
/// <hand-opes key="K"/> by its opes. An unknown key or a malformed element is left as it is and
/// reported as "line N: reason" in problems.
std::string fillHandFacts(const std::string& text, const HandFactTable& facts,
                          std::vector<std::string>& problems);

}  // namespace assets
