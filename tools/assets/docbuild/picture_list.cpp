// Reading the picture lists and checking hand examples with the game's own hand analysis.
#include "tools/assets/docbuild/picture_list.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/match/maho_box.h"
#include "game/match/maho_hand_analyst.h"
#include "tools/assets/docbuild/koma_notation.h"

namespace assets {

namespace {

// Turns the lines of two text lists into picture plans and checks the finished plans against the
// game's hand analysis. readList splits each line into words and passes them to a reader for that
// list, which handles the leading words and leaves the koma and keywords to readBody. Reading
// stops at the first bad line, while checkPictures goes through all plans and collects every
// problem. The hand keys and the expected results both come from the shared analyst.
std::vector<std::string> tokens(const std::string& line) {
    // Without a "#", find gives npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        // A lone "|" may separate the rows of a box for the eye; it carries no meaning.
        if (word != "|") out.push_back(word);
    }
    return out;
}

// Gives -1 for an unknown key. Callers refuse every id of 0 or less, so the hand with id 0 cannot
// be used as an example either.
int handIdOfKey(const std::string& key) {
    for (const auto& hand : CxMahoHandAnalyst::ref()->getHandDescList()) {
        if (hand.key == key) return hand.id;
    }
    return -1;
}

std::string handLabel(int id) {
    const auto hand = CxMahoHandAnalyst::ref()->getHandDescWithId(id);
    return hand.key + " (" + std::to_string(id) + ")";
}

// Reads koma from tokens[pos..] until a keyword or the end; then the optional "mark" and "also"
// parts. Returns an error text, empty when the line was read.
std::string readBody(const std::vector<std::string>& words, size_t pos, PicturePlan& plan, bool allowAlso) {
    for (; pos < words.size() && words[pos] != "mark" && words[pos] != "also"; ++pos) {
        const auto koma = parseKoma(words[pos]);
        if (!koma) return "\"" + words[pos] + "\" is not a koma (tribe GRPYC, vocation gwmf, grade 1-9)";
        plan.koma.push_back(*koma);
    }
    // checkPictures copies the koma into a box without counting them, so it relies on this test.
    if (plan.box && plan.koma.size() != 9)
        return "a box needs nine koma, not " + std::to_string(plan.koma.size());
    if (!plan.box && plan.koma.empty()) return "a row needs at least one koma";
    while (pos < words.size()) {
        // pos now stands on the keyword's first argument, which each branch must check for before
        // reading.
        const std::string& keyword = words[pos++];
        if (keyword == "mark") {
            if (!plan.box) return "only a box marks cells";
            if (pos >= words.size()) return "mark needs cell digits";
            // The digits replace any earlier marking. "mark 048" sets bits 0, 4 and 8, giving 1 +
            // 16 + 256 = 273, and drawPicture reads bit i for cell i.
            plan.marked = 0;
            for (char c : words[pos++]) {
                if (c < '0' || c > '8') return "mark takes cell digits 0-8";
                plan.marked |= static_cast<uint16_t>(1u << (c - '0'));
            }
        } else if (keyword == "also" && allowAlso) {
            if (pos >= words.size()) return "also needs hand keys";
            // Keys run up to "mark" or the end of the line, so the two parts may come in either
            // order.
            for (; pos < words.size() && words[pos] != "mark"; ++pos) {
                const int id = handIdOfKey(words[pos]);
                if (id <= 0) return "\"" + words[pos] + "\" is not a hand key";
                plan.alsoIds.push_back(id);
            }
        } else {
            // Also reached for "also" in the koma list, where allowAlso is false, and for a stray
            // word after the cell digits.
            return "unexpected \"" + keyword + "\"";
        }
    }
    return {};
}

// The reader gets at least one word and returns an error text, empty on success. Plans from lines
// before a bad one stay in out.
template <typename LineReader>
bool readList(const std::string& path, std::vector<PicturePlan>& out, std::string& error, LineReader&& read) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in origin matches the
        // file.
        ++number;
        const std::vector<std::string> words = tokens(line);
        if (words.empty()) continue;
        PicturePlan plan;
        plan.origin = path + ":" + std::to_string(number);
        const std::string problem = read(words, plan);
        if (!problem.empty()) {
            error = plan.origin + ": " + problem;
            return false;
        }
        out.push_back(std::move(plan));
    }
    return true;
}

}  // namespace

bool readHandExamples(const std::string& path, std::vector<PicturePlan>& out, std::string& error) {
    return readList(path, out, error,
                    [](const std::vector<std::string>& words, PicturePlan& plan) -> std::string {
                        plan.handId = handIdOfKey(words[0]);
                        if (plan.handId <= 0) return "\"" + words[0] + "\" is not the key of a hand";
                        plan.frame = "doc_hand_" + words[0] + ".png";
                        return readBody(words, 1, plan, true);
                    });
}

bool readKomaPictures(const std::string& path, std::vector<PicturePlan>& out, std::string& error) {
    return readList(path, out, error,
                    [](const std::vector<std::string>& words, PicturePlan& plan) -> std::string {
                        // Three words guarantee a name and something after it; readBody then
                        // judges the koma count.
                        if (words.size() < 3 || (words[0] != "box" && words[0] != "row"))
                            return "expected \"box NAME KOMA...\" or \"row NAME KOMA...\"";
                        if (words[1].rfind("doc_", 0) != 0) return "picture names start with doc_";
                        plan.box = words[0] == "box";
                        plan.frame = words[1] + ".png";
                        return readBody(words, 2, plan, false);
                    });
}

std::vector<std::string> checkPictures(const std::vector<PicturePlan>& plans, bool requireEveryHand) {
    std::vector<std::string> problems;
    std::set<std::string> frames;
    std::set<int> shown;
    CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    for (const PicturePlan& plan : plans) {
        if (!frames.insert(plan.frame).second)
            problems.push_back(plan.origin + ": " + plan.frame + " is made twice");
        std::set<std::string> seen;
        bool twice = false;
        // The insert stands left of the || so that it runs for each koma, even once a repeat is
        // known.
        for (const CxMahoKoma& koma : plan.koma) twice = !seen.insert(komaNotation(koma)).second || twice;
        if (twice) {
            problems.push_back(plan.origin + ": a koma is there twice, and the stock holds each koma once");
            // The analysis is skipped, and the hand does not count as shown by this plan.
            continue;
        }
        // Plans without a hand are checked only for their frame name and repeated koma.
        if (plan.handId < 0) continue;
        CxMahoBox box;
        std::copy(plan.koma.begin(), plan.koma.end(), box.cells);
        std::vector<int> found =
            CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(CxMahoHandAnalyst::getBoxState(box)));
        std::vector<int> wanted = plan.alsoIds;
        wanted.push_back(plan.handId);
        std::sort(found.begin(), found.end());
        std::sort(wanted.begin(), wanted.end());
        // Both lists are sorted, so this compares contents regardless of order. With ids 3 and 7
        // wanted, a box that holds 3, 7 and 9 fails: an additional hand must be listed under
        // "also".
        if (found != wanted) {
            std::string message = plan.origin + ": the box of " + handLabel(plan.handId) + " holds ";
            if (found.empty()) message += "no hand";
            for (size_t i = 0; i < found.size(); ++i) message += (i ? ", " : "") + handLabel(found[i]);
            if (!plan.alsoIds.empty()) {
                message += "; it should hold " + handLabel(plan.handId);
                for (int id : plan.alsoIds) message += ", " + handLabel(id);
            }
            problems.push_back(message);
        }
        // Done even after a mismatch, so a wrong example is not reported as missing as well. Hands
        // named under "also" do not count as shown.
        shown.insert(plan.handId);
    }
    if (requireEveryHand) {
        for (const auto& hand : analyst->getHandDescList()) {
            // Id 0 is left out because readHandExamples accepts no example for it.
            if (hand.id != 0 && !shown.count(hand.id))
                problems.push_back("no example of " + handLabel(hand.id));
        }
    }
    return problems;
}

}  // namespace assets
