// Catalogue lists, the reference scan and the report.
#include "tools/assets/catalogue/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tools/assets/catalogue/asset_check.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

// Compares the names the game needs with what the build holds. Needed entries come from a
// hand-kept list and from a scan of sources and documents, where a name found has the kind "any".
// runCatalogue first decodes the built files, gathering file names, failures and sheet frames, and
// then looks up the needed entries in those sets. What is absent is split by the pending list, and
// formatReport prints the result.
const std::set<std::string> kKinds = {"config", "sheet",    "frame",  "image", "font", "ttf",
                                      "sound",  "particle", "string", "doc",   "any"};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The empty test must come first, as w[0] does not exist for a blank line. A word from words() has
// at least one character, so w[0][0] is valid.
bool isComment(const std::vector<std::string>& w) {
    return w.empty() || w[0][0] == '#';
}

// The string literals of C++ source, comments skipped (so examples in comments are not taken for
// assets). Escapes are kept as written; asset names have none.
std::vector<std::string> cppStringLiterals(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            // Stops on the newline, which the loop's own step then passes. A comment on the last
            // line has no newline and ends the scan.
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            // i is on the star of the closing mark; this step moves it to the slash, so that the
            // slash cannot be taken as the start of another comment.
            ++i;
        } else if (s[i] == '\'') {
            // A character literal: skip it, so that '"' does not open a string.
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
        } else if (s[i] == '"') {
            std::string lit;
            for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ++i) {
                // Copies the backslash and moves on, so the next line takes the escaped character
                // unseen by the loop test. An escaped quote therefore does not end the literal.
                if (s[i] == '\\' && i + 1 < s.size()) lit += s[i++];
                lit += s[i];
            }
            out.push_back(lit);
        }
    }
    return out;
}

}  // namespace

bool readCatalogueList(const std::string& path, std::vector<CatalogueEntry>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const auto w = words(line);
        if (isComment(w)) continue;
        if (w.size() != 2 || !kKinds.count(w[0])) {
            error = path + ":" + std::to_string(number) + ": expected \"kind name\", got \"" + line + "\"";
            return false;
        }
        // Entries are appended, so out keeps what it held before, and after a failure also the
        // lines read before the bad one.
        out.push_back({w[0], w[1], fs::path(path).filename().string()});
    }
    return true;
}

std::set<std::string> readNameList(const std::string& path) {
    std::set<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto w = words(line);
        if (!isComment(w)) out.insert(w.back());
    }
    return out;
}

std::vector<CatalogueEntry> scanReferences(const std::string& sourceRoot,
                                           const std::vector<std::string>& folders,
                                           const std::set<std::string>& notAssets) {
    // Group 1 is the name without its fragment, so "help.html#top" yields help.html. This pattern
    // finds quoted names anywhere in a document, while the next one must match a whole C++
    // literal, whose quotes are already removed.
    static const std::regex quoted(
        "[\"']([A-Za-z0-9_./-]+\\.(png|plist|fnt|mp3|ttf|xml|html|book|css))(#[^\"']*)?[\"']");
    static const std::regex whole("([A-Za-z0-9_./-]+\\.(png|plist|fnt|mp3|ttf|xml|html|book|css))(#.*)?");
    static const std::set<std::string> scanned = {".cpp", ".h", ".html", ".book", ".css", ".xml", ".plist"};
    std::map<std::string, CatalogueEntry> found;
    const fs::path root = sourceRoot;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_regular_file() && scanned.count(it->path().extension().string()))
                files.push_back(it->path());
        // Directory order is unspecified. Sorting makes the origin reported for a name repeatable,
        // since the first file to mention it wins below.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            const std::string rel = fs::relative(file, root).generic_string();
            const bool document = rel.rfind("assets/", 0) == 0;
            std::vector<std::string> quotedNames;
            const std::string ext = file.extension().string();
            if (ext == ".cpp" || ext == ".h") {
                std::smatch m;
                for (const std::string& lit : cppStringLiterals(s))
                    if (std::regex_match(lit, m, whole)) quotedNames.push_back(m[1].str());
            } else {
                for (auto m = std::sregex_iterator(s.begin(), s.end(), quoted); m != std::sregex_iterator();
                     ++m)
                    quotedNames.push_back((*m)[1].str());
            }
            // name is a copy because a document's name is rewritten below.
            for (std::string name : quotedNames) {
                if (name.find("://") != std::string::npos || notAssets.count(name)) continue;
                std::string written;
                if (document) {
                    // Documents name their neighbours relative to their own folder under the resources,
                    // and sprite frames by their name alone.
                    written = name;
                    // For assets/doc/help.html the folder becomes doc, so "../image/a.png"
                    // resolves to image/a.png, the form in which runCatalogue lists built files.
                    const fs::path docDir = fs::path(rel).parent_path().lexically_relative("assets");
                    name = (docDir / name).lexically_normal().generic_string();
                }
                // A leading ../ after normalising means the name lies outside the resource folder.
                // The exclusion list is asked again because the name may have changed since the
                // first test.
                if (name.rfind("../", 0) == 0 || notAssets.count(name)) continue;
                // A written name with a folder in it gets no alternative, as frames are known by
                // name alone. For C++ sources written is empty, so there is none either.
                found.emplace(name, CatalogueEntry{"any", name, rel,
                                                   written.find('/') == std::string::npos ? written : ""});
            }
        }
    }
    std::vector<CatalogueEntry> out;
    for (auto& [name, entry] : found) out.push_back(entry);
    return out;
}

CatalogueReport runCatalogue(const std::string& resourcesDir, const std::vector<CatalogueEntry>& needed,
                             const std::set<std::string>& pending) {
    CatalogueReport report;
    FrameIndex frames;
    std::set<std::string> files, broken;
    // Every file of the build decodes (sheets first, so that their frames are known).
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path root = resourcesDir;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), root).generic_string());
    // A fixed order makes the report repeatable, and also which sheet is recorded for a frame name
    // that two sheets share.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Recorded before the kind test, so files that have no decoder still count as present.
        files.insert(name);
        if (!isCheckedKind(name)) continue;
        ++report.checkedFiles;
        const std::string reason = checkAssetFile(resourcesDir, name, frames);
        if (!reason.empty()) {
            report.broken.emplace_back(name, reason);
            broken.insert(name);
        }
    }
    std::set<std::string> seen, listed;
    // Names that the list gives a definite kind, kept so that a missing one is not reported a
    // second time under "any".
    for (const CatalogueEntry& e : needed)
        if (e.kind != "any") listed.insert(e.name);
    std::vector<CatalogueEntry> sorted = needed;
    std::sort(sorted.begin(), sorted.end());
    for (const CatalogueEntry& e : sorted) {
        if (!seen.insert(e.kind + " " + e.name).second) continue;
        const bool alternative = !e.alternative.empty() && frames.count(e.alternative) > 0;
        // A frame must come from a sheet that passed its checks, so one broken sheet can also make
        // its frames missing. "any" accepts a frame, a file or the alternative; the other kinds
        // need a file of that name.
        const bool present = e.kind == "frame" ? frames.count(e.name) > 0
                             : e.kind == "any"
                                 ? frames.count(e.name) > 0 || files.count(e.name) > 0 || alternative
                                 : files.count(e.name) > 0;
        if (present) {
            // A file that exists but failed to decode stays on the pending list; it is reported as
            // broken, not as missing.
            if (pending.count(e.name) && !broken.count(e.name)) report.pendingButPresent.push_back(e.name);
            continue;
        }
        // A name that the code uses and the required list also has is reported once, as required.
        if (e.kind == "any" && listed.count(e.name)) continue;
        (pending.count(e.name) ? report.missingPending : report.missingUnexpected).push_back(e);
    }
    // One name can be needed under two kinds, such as image and any, and is then pushed twice.
    // unique removes neighbours alone, so the sort must come first.
    std::sort(report.pendingButPresent.begin(), report.pendingButPresent.end());
    report.pendingButPresent.erase(
        std::unique(report.pendingButPresent.begin(), report.pendingButPresent.end()),
        report.pendingButPresent.end());
    return report;
}

std::string formatReport(const CatalogueReport& r) {
    std::ostringstream o;
    o << "checked " << r.checkedFiles << " built files\n";
    o << "broken: " << r.broken.size() << "\n";
    for (const auto& [name, reason] : r.broken) o << "  " << name << ": " << reason << "\n";
    o << "missing and not allowed to be: " << r.missingUnexpected.size() << "\n";
    for (const auto& e : r.missingUnexpected)
        o << "  " << e.kind << " " << e.name << " (named in " << e.origin << ")\n";
    o << "missing (still to be made): " << r.missingPending.size() << "\n";
    for (const auto& e : r.missingPending) o << "  " << e.kind << " " << e.name << "\n";
    if (!r.pendingButPresent.empty()) {
        o << "built now, so they can leave the pending list: " << r.pendingButPresent.size() << "\n";
        for (const auto& n : r.pendingButPresent) o << "  " << n << "\n";
    }
    // Missing pending entries do not make the result fail; broken files and unexpected gaps do.
    o << (r.ok() ? "catalogue: ok\n" : "catalogue: FAILED\n");
    return o.str();
}

}  // namespace assets
