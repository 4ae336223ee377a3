// BMFont text writing and parsing.
#include "tools/assets/common/bmfont.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assets {

// Converts a BmFont to .fnt text and back. The parser breaks a line into a tag and a reused
// key/value map, turns values into bounded integers and fills the font as tags arrive, then checks
// the whole once the input ends. The common line must come before the page lines, because its page
// count bounds their ids. When parsing fails, the output may hold a partly filled font, so callers
// should use it only after a true result.
std::string bmFontText(const BmFont& f) {
    std::ostringstream o;
    o << "info face=\"" << f.face << "\" size=" << f.size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline="
      << f.outline << "\n";
    o << "common lineHeight=" << f.lineHeight << " base=" << f.base << " scaleW=" << f.scaleW
      << " scaleH=" << f.scaleH << " pages=" << f.pages.size()
      << " packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    for (size_t i = 0; i < f.pages.size(); ++i) o << "page id=" << i << " file=\"" << f.pages[i] << "\"\n";
    // parseBmFont compares this count with the glyphs it collected, so it must match the number of
    // char lines below.
    o << "chars count=" << f.glyphs.size() << "\n";
    // The id comes from the map key, not from g.id; the map also gives ascending ids, so equal
    // fonts give equal text.
    for (const auto& [id, g] : f.glyphs) {
        o << "char id=" << id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
          << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
          << " page=" << g.page << " chnl=15\n";
    }
    if (!f.kernings.empty()) {
        o << "kernings count=" << f.kernings.size() << "\n";
        for (const auto& [pair, amount] : f.kernings)
            o << "kerning first=" << pair.first << " second=" << pair.second << " amount=" << amount << "\n";
    }
    return o.str();
}

namespace {

// Splits "tag a=1 b="x y"" into the tag and its key/value pairs.
std::string splitLine(const std::string& line, std::map<std::string, std::string>& values) {
    // The caller passes the same map for line after line; without this, a key of an earlier line
    // would seem present here.
    values.clear();
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    const std::string tag = line.substr(tagStart, i - tagStart);
    while (true) {
        skip();
        if (i >= line.size()) break;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') ++i;
        const std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // A quoted value may hold spaces. In `info face="x y" size=3` the quote is at 10
                // and the closing one at 14, so 14 - 10 - 1 = 3 characters are taken and scanning
                // resumes at 15. Without a closing quote, the rest of the line is the value.
                const size_t close = line.find('"', i + 1);
                value = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                const size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A key without '=' is stored with an empty value, and a repeated key keeps its last
        // value.
        values[key] = value;
    }
    return tag;
}

// Writes out only on success, so a missing or malformed optional value leaves the caller's
// default. The whole value must be a decimal number: "12" passes, "12px" fails. Empty text is
// refused first because strtol would read it as 0, and the range check also catches strtol's
// saturated overflow results.
bool number(const std::map<std::string, std::string>& v, const char* key, int& out) {
    const auto it = v.find(key);
    if (it == v.end() || it->second.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(it->second.c_str(), &end, 10);
    if (*end != '\0' || n < -1000000 || n > 1000000) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

bool parseBmFont(const std::string& text, BmFont& out, std::string& error) {
    out = BmFont();
    std::istringstream in(text);
    std::string line;
    std::map<std::string, std::string> v;
    bool sawInfo = false, sawCommon = false;
    int pageCount = 0;
    int declaredChars = -1;
    while (std::getline(in, line)) {
        const std::string tag = splitLine(line, v);
        if (tag == "info") {
            sawInfo = true;
            out.face = v["face"];
            // The results are ignored: size and outline are optional and stay 0 when absent.
            number(v, "size", out.size);
            number(v, "outline", out.outline);
        } else if (tag == "common") {
            sawCommon = number(v, "lineHeight", out.lineHeight) && number(v, "base", out.base) &&
                        number(v, "scaleW", out.scaleW) && number(v, "scaleH", out.scaleH) &&
                        number(v, "pages", pageCount);
            if (!sawCommon) {
                error = "common line lacks lineHeight, base, scaleW, scaleH or pages";
                return false;
            }
            // Pages start as empty names for the page lines to fill. With pages=2 and only id=0
            // given, page 1 stays empty and the check after the loop fails.
            out.pages.assign(pageCount, "");
        } else if (tag == "page") {
            int id = -1;
            if (!number(v, "id", id) || id < 0 || id >= pageCount || v["file"].empty()) {
                error = "bad page line: " + line;
                return false;
            }
            out.pages[id] = v["file"];
        } else if (tag == "chars") {
            // Without a usable count this stays -1, which turns the later comparison off.
            number(v, "count", declaredChars);
        } else if (tag == "char") {
            BmGlyph g;
            if (!number(v, "id", g.id) || !number(v, "x", g.x) || !number(v, "y", g.y) ||
                !number(v, "width", g.width) || !number(v, "height", g.height) || !number(v, "xoffset", g.xoffset) ||
                !number(v, "yoffset", g.yoffset) || !number(v, "xadvance", g.xadvance) || !number(v, "page", g.page)) {
                error = "bad char line: " + line;
                return false;
            }
            // A repeated id replaces the earlier glyph, so two lines with one id under count=2
            // leave one glyph and fail the count check.
            out.glyphs[g.id] = g;
        } else if (tag == "kerning") {
            int a = 0, b = 0, amount = 0;
            if (!number(v, "first", a) || !number(v, "second", b) || !number(v, "amount", amount)) {
                error = "bad kerning line: " + line;
                return false;
            }
            out.kernings[{a, b}] = amount;
        }
    }
    if (!sawInfo || !sawCommon) {
        error = "no info or common line";
        return false;
    }
    for (const std::string& p : out.pages) {
        if (p.empty()) {
            error = "a page has no file";
            return false;
        }
    }
    if (declaredChars >= 0 && declaredChars != static_cast<int>(out.glyphs.size())) {
        error = "chars count disagrees with the char lines";
        return false;
    }
    // Runs after the loop, when the page size is known whatever the line order. Touching the edge
    // is allowed: with scaleW=256, x=250 and width=6 passes, width=7 fails.
    for (const auto& [id, g] : out.glyphs) {
        if (g.page < 0 || g.page >= pageCount || g.x < 0 || g.y < 0 || g.x + g.width > out.scaleW ||
            g.y + g.height > out.scaleH) {
            error = "glyph " + std::to_string(id) + " lies outside its page";
            return false;
        }
    }
    return true;
}

bool readBmFontFile(const std::string& path, BmFont& out, std::string& error) {
    // Binary mode keeps the bytes as stored; splitLine skips a '\r' left by Windows line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parseBmFont(s.str(), out, error);
}

}  // namespace assets
