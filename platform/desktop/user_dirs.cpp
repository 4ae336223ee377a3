// Reading user-dirs.dirs by its quoting rules instead of sourcing it in a shell.
#include "platform/desktop/user_dirs.h"

#include <cstdlib>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace ccx {
namespace {

// An empty path is not absolute, so a variable that `environment` reports as "" fails this test
// just as a relative one does.
bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// The loop reads unsigned bytes on purpose: where char is signed, the bytes of a UTF-8 folder name
// would be negative, fall below 0x20 and be refused.
bool hasControlCharacter(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Compares whole components, so "/a/../b" and "/a/.." match while "/a/..b" does not. With a
// trailing slash the last round starts at path.size(), where substr still gives a valid empty
// piece, and the next start ends the loop.
bool hasParentComponent(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// A bare word a shell would take as it is: no quoting, expansion or operator characters.
bool isPlainWordCharacter(char c) {
    static constexpr std::string_view kSpecial = "\"'\\`$;&|<>(){}*?[]~#!";
    // The cast lets non-ASCII bytes through as plain characters, while blanks and control bytes
    // fail the first comparison.
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7f && kSpecial.find(c) == std::string_view::npos;
}

// The part of a line after the value: nothing, blanks or a comment.
bool isEmptyRest(std::string_view rest) {
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '#') return i == 0 || rest[i - 1] == ' ' || rest[i - 1] == '\t';
        if (rest[i] != ' ' && rest[i] != '\t') return false;
    }
    return true;
}

// Both members have the same length: `expandHome` looks up free[i] by the position in text, so
// whoever appends a character must append its flag too.
struct Word {
    std::string text;        // with escapes resolved
    std::vector<bool> free;  // per character: a '$' that was not escaped
};

// The value of an assignment; none when a shell would do more than take a text.
std::optional<Word> readValue(std::string_view value) {
    Word word;
    if (!value.empty() && value.front() == '"') {
        size_t i = 1;
        for (; i < value.size() && value[i] != '"'; ++i) {
            char c = value[i];
            if (c == '\\' && i + 1 < value.size()) {
                const char next = value[i + 1];
                // Only these four lose their backslash. Before any other character it stays in the
                // text, so "a\b" keeps all three characters.
                if (next == '"' || next == '\\' || next == '$' || next == '`') {
                    word.text += next;
                    // Marking an escaped '$' as not free keeps "\$HOME" from being expanded. It
                    // stays a literal text, which `parseUserDir` then refuses because it does not
                    // start with '/'.
                    word.free.push_back(false);
                    // Steps over the escaped character as well; otherwise the loop would take an
                    // escaped quote for the closing one.
                    ++i;
                    continue;
                }
            }
            if (c == '`') return std::nullopt;  // command substitution
            word.text += c;
            word.free.push_back(c == '$');
        }
        if (i >= value.size()) return std::nullopt;  // no closing quote
        if (!isEmptyRest(value.substr(i + 1))) return std::nullopt;
        return word;
    }
    size_t end = 0;
    // A bare value may start with $HOME or ${HOME}; everything else must be a plain word.
    for (std::string_view prefix : {std::string_view("${HOME}"), std::string_view("$HOME")}) {
        // The prefix is taken before the character loop because '$', '{' and '}' are no plain word
        // characters and would refuse the value there.
        if (value.substr(0, prefix.size()) == prefix) {
            word.text = std::string(prefix);
            word.free.assign(prefix.size(), false);
            // Only the '$' itself is free, the same marking that the quoted branch gives, so
            // `expandHome` handles both forms alike.
            word.free[0] = true;
            end = prefix.size();
            break;
        }
    }
    // An empty value passes through here as an empty word. It is refused later, since an empty
    // path is not absolute.
    for (; end < value.size() && value[end] != ' ' && value[end] != '\t'; ++end) {
        if (!isPlainWordCharacter(value[end])) return std::nullopt;
        word.text += value[end];
        word.free.push_back(false);
    }
    if (!isEmptyRest(value.substr(end))) return std::nullopt;
    return word;
}

// Expands a leading $HOME or ${HOME}; any other unescaped '$' is refused.
std::optional<std::string> expandHome(const Word& word, std::string_view home) {
    std::string_view text = word.text;
    std::string result;
    size_t start = 0;
    for (std::string_view name : {std::string_view("${HOME}"), std::string_view("$HOME")}) {
        if (!word.free.empty() && word.free[0] && text.substr(0, name.size()) == name) {
            // A text that ends with the name counts as followed by '/', so a plain "$HOME" is
            // accepted. With "${HOME}" the brace ends the name, and what follows does not matter.
            const char after = text.size() > name.size() ? text[name.size()] : '/';
            // "$HOMEX" would be another variable.
            if (name == "$HOME" && after != '/') return std::nullopt;
            // The home folder is only checked when it is used: "/data/pics" expands to itself even
            // with an empty home.
            if (!isAbsolute(home)) return std::nullopt;
            result = std::string(home);
            start = name.size();
            break;
        }
    }
    // Copies what follows the name. With home "/home/u", "$HOME/Pictures" starts at 5 and gives
    // "/home/u/Pictures", while "/a/$USER" stops at its free '$'.
    for (size_t i = start; i < text.size(); ++i) {
        if (word.free[i]) return std::nullopt;
        result += text[i];
    }
    return result;
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// Stops at one character so that the root stays "/" instead of becoming empty; "/a//" becomes
// "/a".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Turns an unset variable into "", since a std::string must not be built from a null pointer.
// Callers copy the result at once and do not depend on the environment's own storage.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::optional<std::string> parseUserDir(std::string_view fileText, std::string_view name,
                                        std::string_view home) {
    // The '=' belongs to the compared name, so a longer variable such as XDG_PICTURES_DIR_OLD does
    // not match.
    const std::string variable = "XDG_" + std::string(name) + "_DIR=";
    // A view into fileText, overwritten by each match. Only the final one is parsed, so a refused
    // last assignment gives none even when an earlier one was good.
    std::optional<std::string_view> last;
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = trimLeft(fileText.substr(start, end - start));
        start = end + 1;
        // Drops the '\r' of a CRLF line, which would otherwise count as text after the value and
        // refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 7) == "export ") line = trimLeft(line.substr(7));
        if (line.substr(0, variable.size()) == variable) last = line.substr(variable.size());
    }
    if (!last) return std::nullopt;
    const std::optional<Word> word = readValue(*last);
    if (!word) return std::nullopt;
    std::optional<std::string> path = expandHome(*word, home);
    // The checks run on the expanded path, so they also cover control characters and ".." that
    // came in with the home folder.
    if (!path || !isAbsolute(*path) || hasControlCharacter(*path) || hasParentComponent(*path)) {
        return std::nullopt;
    }
    return withoutTrailingSlashes(std::move(*path));
}

std::string getUserDirsFile() {
    const std::string configHome = environment("XDG_CONFIG_HOME");
    if (isAbsolute(configHome)) return withoutTrailingSlashes(configHome) + "/user-dirs.dirs";
    const std::string home = environment("HOME");
    if (isAbsolute(home)) return withoutTrailingSlashes(home) + "/.config/user-dirs.dirs";
    return std::string();
}

std::string getPicturesFolder() {
    const std::string home = environment("HOME");
    // The fallback is built from this home without passing through `parseUserDir`, so the same
    // checks are needed here.
    if (!isAbsolute(home) || hasControlCharacter(home) || hasParentComponent(home)) return std::string();
    const std::string fallback = withoutTrailingSlashes(home) + "/Pictures";
    const std::string file = getUserDirsFile();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Having no file name is treated like a missing file: -1 leads to the quiet fallback below.
    const int64_t size = file.empty() ? -1 : files->getFileSize(file);
    if (size < 0) return fallback;  // no such file: the usual folder
    if (size > static_cast<int64_t>(kMaxUserDirsFileSize)) {
        eng::log(eng::LogLevel::kWarning, "platform: %s is too large to be read", file.c_str());
        return fallback;
    }
    std::string text;
    // The size is checked again because the file may have grown between the size query and the
    // read.
    if (!files->getContents(file, &text) || text.size() > kMaxUserDirsFileSize) return fallback;
    const std::optional<std::string> folder = parseUserDir(text, "PICTURES", withoutTrailingSlashes(home));
    if (!folder) {
        // A file that does not mention the variable is ordinary and falls back silently; the
        // warning is for a value that was there but not accepted.
        if (text.find("XDG_PICTURES_DIR=") != std::string::npos) {
            eng::log(eng::LogLevel::kWarning, "platform: the pictures folder in %s is refused; using %s",
                     file.c_str(), fallback.c_str());
        }
        return fallback;
    }
    return *folder;
}

}  // namespace ccx
