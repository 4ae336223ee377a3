// Checked key=value arguments.
#include "tools/assets/synth/key_args.h"

#include <algorithm>

#include "tools/assets/synth/text.h"

namespace maho_synth {

// Splits a line's words into a key/value map, from which the typed readers then convert single
// values on request. Call parse first: it stores a pointer to the line, not a copy, and bad()
// dereferences it, so the line must outlive any later error message. After a failed parse the map
// holds the pairs read before the faulty word.
bool KeyArgs::parse(const SourceLine& line, size_t first, const std::vector<std::string>& known,
                    std::string& error) {
    line_ = &line;
    values_.clear();
    for (size_t i = first; i < line.words.size(); ++i) {
        std::string key, value;
        if (!splitKeyValue(line.words[i], key, value)) {
            error = line.where("expected key=value, found '" + line.words[i] + "'");
            return false;
        }
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            error = line.where("unknown setting '" + key + "' for " + line.words[0]);
            return false;
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!values_.emplace(key, value).second) {
            error = line.where("'" + key + "' given twice");
            return false;
        }
    }
    return true;
}

// An absent key and an empty value look the same here; has() tells them apart.
std::string KeyArgs::text(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::string KeyArgs::bad(const std::string& key, const std::string& what) const {
    return line_->where("'" + key + "=" + text(key) + "': " + what);
}

// True also means "not given", so callers put the default in value beforehand.
bool KeyArgs::number(const std::string& key, double& value, std::string& error) const {
    if (!has(key)) return true;
    if (parseNumber(text(key), value)) return true;
    error = bad(key, "not a number");
    return false;
}

bool KeyArgs::range(const std::string& key, double& lo, double& hi, std::string& error) const {
    if (!has(key)) return true;
    if (parseRange(text(key), lo, hi)) return true;
    error = bad(key, "not a number or a range lo..hi");
    return false;
}

// The count limits are both enforced by the parser and quoted in the message, so the two cannot
// drift apart.
bool KeyArgs::list(const std::string& key, size_t minCount, size_t maxCount, std::vector<double>& values,
                   std::string& error) const {
    if (!has(key)) return true;
    if (parseColonList(text(key), minCount, maxCount, values)) return true;
    error = bad(key, "expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                         " numbers separated by ':'");
    return false;
}

}  // namespace maho_synth
