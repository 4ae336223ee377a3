// The asset catalogue: the names the game needs, what the build holds, and what is missing or broken.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace assets {

/// One needed asset: its kind ("frame", "sound", …, or "any" for a name found in code, which a
/// frame or a file satisfies), its name under the resource folder, and where it was named.
struct CatalogueEntry {
    std::string kind;
    std::string name;
    std::string origin;
    /// Another name that satisfies the entry: a document's name as written, which is a sprite frame
    /// when it is not a file beside the document (frames are known by name alone).
    std::string alternative;

    CatalogueEntry() = default;
    CatalogueEntry(std::string k, std::string n, std::string o, std::string alt = {})
        : kind(std::move(k)), name(std::move(n)), origin(std::move(o)), alternative(std::move(alt)) {}
    bool operator<(const CatalogueEntry& o) const { return kind != o.kind ? kind < o.kind : name < o.name; }
};

/// Reads "kind name" lines ('#' starts a comment line); false with the bad line in error.
bool readCatalogueList(const std::string& path, std::vector<CatalogueEntry>& out, std::string& error);

/// Reads one name a line (the last word of each line, so "kind name" lines work too).
std::set<std::string> readNameList(const std::string& path);

/// The asset names quoted in the sources and documents under each folder (relative to sourceRoot).
/// A name in a document under assets/ is taken relative to that document's folder, or as written
/// for a sprite frame.
std::vector<CatalogueEntry> scanReferences(const std::string& sourceRoot,
                                           const std::vector<std::string>& folders,
                                           const std::set<std::string>& notAssets);

struct CatalogueReport {
    int checkedFiles = 0;                                     ///< files of the build that were decoded
    std::vector<std::pair<std::string, std::string>> broken;  ///< name, reason
    std::vector<CatalogueEntry> missingPending;               ///< missing, and listed as still to be made
    std::vector<CatalogueEntry> missingUnexpected;            ///< missing, and not allowed to be
    std::vector<std::string> pendingButPresent;               ///< can leave the pending list
    bool ok() const { return broken.empty() && missingUnexpected.empty(); }
};

/// Decodes every file of the resource folder, then looks up every needed entry.
CatalogueReport runCatalogue(const std::string& resourcesDir, const std::vector<CatalogueEntry>& needed,
                             const std::set<std::string>& pending);

/// The report as text: counts first, then the lists.
std::string formatReport(const CatalogueReport& report);

}  // namespace assets
