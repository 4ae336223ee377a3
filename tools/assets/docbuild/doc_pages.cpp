// Writing the hand table's names and opes into documents.
#include "tools/assets/docbuild/doc_pages.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "framework/app/text/string_resource.h"
#include "game/match/maho_hand_analyst.h"
#include "tools/assets/common/sheet_pack.h"

namespace assets {

// Replaces hand placeholders in a document's text with facts from the game's hand table. A caller
// picks the table file with stringTableFor, loads it with loadHandFacts and gives the result to
// fillHandFacts, which works on plain strings and touches no shared state. loadHandFacts, by
// contrast, works through the shared string resource and the shared analyst, so it replaces
// whatever strings were loaded before the call.
HandFactTable loadHandFacts(const std::string& stringTablePath) {
    ccx::CCxStringResource::destroy();
    // The empty table is the only sign of failure, and buildPage tests for it.
    if (!ccx::CCxStringResource::ref()->load(stringTablePath)) return {};
    CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    // hand.name below comes from the analyst, so its names are rebuilt after the load and before
    // the loop reads them.
    analyst->rebuildNames();
    HandFactTable facts;
    for (const auto& hand : analyst->getHandDescList()) {
        // The hand's word without its level: the key's word part is the key less its level digit.
        std::string word = hand.key;
        while (!word.empty() && word.back() >= '0' && word.back() <= '9') word.pop_back();
        // "guild1" looks up "hand_guild" but is stored under its full key. The lookup needs the
        // strings still loaded, so it comes before the destroy below.
        facts[hand.key] = {hand.name, ccx::CCxGetStr("hand_" + word), hand.score};
    }
    // Later users of the analyst get the names of an empty table again, not of this language.
    ccx::CCxStringResource::destroy();
    analyst->rebuildNames();
    return facts;
}

std::string stringTableFor(const std::string& documentPath, const std::string& stringDir) {
    // "rules-ja.html" has the stem "rules-ja" and takes the Japanese table; a stem of just "-ja"
    // does not.
    const std::string stem = std::filesystem::path(documentPath).stem().string();
    const bool japanese = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "-ja") == 0;
    return (std::filesystem::path(stringDir) / (japanese ? "string-ja.xml" : "string.xml")).string();
}

std::string fillHandFacts(const std::string& text, const HandFactTable& facts,
                          std::vector<std::string>& problems) {
    // Any element named hand-...: the two known ones are filled, anything else is reported.
    static const std::regex element(R"re(<hand-([a-z]+)([^>]*)>)re");
    // Matched against all that follows the element's name up to the ">", so the closing slash is
    // part of it. The leading space is required: "<hand-name2 key=...>" splits into "name" and "2
    // key=...", and is reported.
    static const std::regex keyAttribute(R"re(^\s+key\s*=\s*"([a-z0-9_]+)"\s*/$)re");
    std::string out;
    size_t done = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const size_t at = static_cast<size_t>(m.position(0));
        // done is the end of the last element handled; the text between two elements is copied
        // untouched.
        out.append(text, done, at - done);
        done = at + static_cast<size_t>(m.length(0));
        const std::string line =
            "line " + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
        const std::string what = m[1].str();
        const std::string attributes = m[2].str();
        std::smatch key;
        if ((what != "name" && what != "word" && what != "opes") ||
            !std::regex_match(attributes, key, keyAttribute)) {
            problems.push_back(
                line + ": " + m[0].str() +
                " is not <hand-name key=\"K\"/>, <hand-word key=\"K\"/> or <hand-opes key=\"K\"/>");
            out += m[0].str();
            continue;
        }
        const auto fact = facts.find(key[1].str());
        if (fact == facts.end()) {
            problems.push_back(line + ": no hand has the key \"" + key[1].str() + "\"");
            out += m[0].str();
            continue;
        }
        if (what == "opes") {
            out += std::to_string(fact->second.opes);
        } else {
            out += xmlEscape(what == "name" ? fact->second.name : fact->second.word);
        }
    }
    // Copies the tail, or the whole text when no element was found.
    out.append(text, done, std::string::npos);
    return out;
}

}  // namespace assets
