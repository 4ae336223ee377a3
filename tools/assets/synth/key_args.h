// The key=value arguments of one recipe line, read with checks so a typo is an error, not a
// silently ignored setting.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assets/synth/source_lines.h"

namespace maho_synth {

class KeyArgs {
  public:
    /// Reads words[first..] of line as key=value pairs. False (error set) on a word without '=',
    /// a repeated key, or a key outside `known`.
    bool parse(const SourceLine& line, size_t first, const std::vector<std::string>& known,
               std::string& error);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    /// The raw text of a key, or empty.
    std::string text(const std::string& key) const;

    /// Reads a number (with units, see parseNumber) into value when the key is present; false
    /// (error set) when it is present but not a number. Absent keys leave value unchanged.
    bool number(const std::string& key, double& value, std::string& error) const;
    /// The same for "lo..hi" ranges.
    bool range(const std::string& key, double& lo, double& hi, std::string& error) const;
    /// The same for "a:b[:c]" lists of minCount..maxCount numbers.
    bool list(const std::string& key, size_t minCount, size_t maxCount, std::vector<double>& values,
              std::string& error) const;

    /// An error message about a key's value, located at the line.
    std::string bad(const std::string& key, const std::string& what) const;

  private:
    const SourceLine* line_ = nullptr;
    std::map<std::string, std::string> values_;
};

}  // namespace maho_synth
