// Sprite-sheet plist reading with tinyxml2.
#include "tools/assets/common/sheet_reader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace assets {

// Turns a sprite-sheet plist back into separate pictures. readSheetFrames runs the stages in
// order: readSheetPlist fills a SheetInfo from the XML, checkSheetGeometry tests its rectangles,
// and only then does extractFrame cut each frame out of the decoded texture. Each failing stage
// stops the run and leaves its reason in error. Number strings such as "{{1,2},{3,4}}" come
// through this parser, which skips braces, commas and spaces wherever they stand and checks only
// that exactly count numbers were found.
bool parseBraceNumbers(const std::string& text, double* values, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // Testing the count before the store keeps writes inside the caller's array: "{1,2,3}"
        // with count 2 fails at the 3. end == p means strtod found no number here.
        if (end == p || found == count) return false;
        values[found++] = v;
        p = end;
    }
    return found == count;
}

namespace {

using tinyxml2::XMLElement;

// The value element that follows <key>name</key> in a dict, or none.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    // Keys and values are siblings in a plist dict, so the value is whatever element comes right
    // after the matching key. A null dict gives null, which lets callers chain lookups and test
    // once at the end.
    for (const XMLElement* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::string(k->GetText()) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

bool readNumbers(const XMLElement* dict, const char* key, double* v, int n) {
    const XMLElement* e = dictValue(dict, key);
    // The order of tests matters: e may be null, and GetText() is null for an empty element, which
    // must not reach the std::string parameter.
    return e && std::string(e->Name()) == "string" && e->GetText() && parseBraceNumbers(e->GetText(), v, n);
}

int toInt(double v) {
    // Rounds to the nearest integer, halves away from zero, where a plain cast would turn 63.9999
    // into 63.
    return static_cast<int>(std::lround(v));
}

}  // namespace

bool readSheetPlist(const std::string& path, SheetInfo& out, std::string& error) {
    out = SheetInfo();
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = "not readable XML";
        return false;
    }
    const XMLElement* plist = doc.FirstChildElement("plist");
    const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const XMLElement* frames = dictValue(root, "frames");
    const XMLElement* meta = dictValue(root, "metadata");
    // A missing plist or root dict also ends up here, because dictValue passes the null on.
    if (!frames || std::string(frames->Name()) != "dict" || !meta) {
        error = "no frames or metadata dictionary";
        return false;
    }
    const XMLElement* format = dictValue(meta, "format");
    const XMLElement* texture = dictValue(meta, "textureFileName");
    double size[2];
    // QueryIntText stores straight into out.format, so out can be partly filled when this function
    // returns false.
    if (!format || format->QueryIntText(&out.format) != tinyxml2::XML_SUCCESS || !texture ||
        !texture->GetText() || !readNumbers(meta, "size", size, 2)) {
        error = "metadata needs format, size and textureFileName";
        return false;
    }
    out.textureFileName = texture->GetText();
    out.width = toInt(size[0]);
    out.height = toInt(size[1]);
    // Stepping by "key" siblings passes over the frame dictionaries between them.
    for (const XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const XMLElement* d = k->NextSiblingElement();
        const std::string name = k->GetText() ? k->GetText() : "";
        if (!d || std::string(d->Name()) != "dict" || name.empty()) {
            error = "frame entry " + name + " is not a dictionary";
            return false;
        }
        SheetFrameInfo f;
        double r[4], o[2], c[4], s[2];
        const XMLElement* rot = dictValue(d, "rotated");
        // A plist boolean is an empty <true/> or <false/> element, so its value is the element's
        // name and not its text.
        if (!readNumbers(d, "frame", r, 4) || !readNumbers(d, "offset", o, 2) ||
            !readNumbers(d, "sourceColorRect", c, 4) || !readNumbers(d, "sourceSize", s, 2) || !rot ||
            (std::string(rot->Name()) != "true" && std::string(rot->Name()) != "false")) {
            error = "frame " + name + " lacks frame, offset, rotated, sourceColorRect or sourceSize";
            return false;
        }
        f.x = toInt(r[0]);
        f.y = toInt(r[1]);
        f.w = toInt(r[2]);
        f.h = toInt(r[3]);
        // Offsets stay fractional: an 11 pixel wide trim at 4 in a 20 pixel source has the offset
        // 4 + 5.5 - 10 = -0.5.
        f.offsetX = o[0];
        f.offsetY = o[1];
        f.rotated = std::string(rot->Name()) == "true";
        f.colorX = toInt(c[0]);
        f.colorY = toInt(c[1]);
        f.colorW = toInt(c[2]);
        f.colorH = toInt(c[3]);
        f.sourceW = toInt(s[0]);
        f.sourceH = toInt(s[1]);
        out.frames[name] = f;
    }
    return true;
}

bool checkSheetGeometry(const SheetInfo& sheet, std::string& error) {
    for (const auto& [name, f] : sheet.frames) {
        // w and h describe the upright frame, so a rotated 30x50 frame takes up 50x30 in the
        // texture.
        const int tw = f.rotated ? f.h : f.w, th = f.rotated ? f.w : f.h;
        if (f.w <= 0 || f.h <= 0 || f.x < 0 || f.y < 0 || f.x + tw > sheet.width || f.y + th > sheet.height) {
            error = name + " lies outside the texture";
            return false;
        }
        if (f.colorW != f.w || f.colorH != f.h || f.colorX < 0 || f.colorY < 0 ||
            f.colorX + f.w > f.sourceW || f.colorY + f.h > f.sourceH) {
            error = name + " has a trimmed rectangle that does not fit its source size";
            return false;
        }
        // The offset runs from the source's centre to the trimmed rectangle's centre with y up,
        // hence the reversed subtraction for oy. A 60x40 trim at (10,20) in a 100x100 source gives
        // ox = 10 + 30 - 50 = -10 and oy = 50 - (20 + 20) = 10.
        const double ox = f.colorX + f.w / 2.0 - f.sourceW / 2.0;
        const double oy = f.sourceH / 2.0 - (f.colorY + f.h / 2.0);
        if (std::fabs(ox - f.offsetX) > 1e-3 || std::fabs(oy - f.offsetY) > 1e-3) {
            error = name + " has an offset that disagrees with its trimmed rectangle";
            return false;
        }
    }
    return true;
}

Image extractFrame(const Image& texture, const SheetFrameInfo& f) {
    // The crop uses the stored sides, swapped when rotated. The counterclockwise turn then undoes
    // the clockwise storage before the trim goes back to its place in the source size.
    Image stored = crop(texture, f.x, f.y, f.rotated ? f.h : f.w, f.rotated ? f.w : f.h);
    const Image trimmed = f.rotated ? rotateCounterClockwise(stored) : stored;
    Image out(f.sourceW, f.sourceH);
    copyInto(out, trimmed, f.colorX, f.colorY);
    return out;
}

bool readSheetFrames(const std::string& plistPath, FrameSet& frames, std::string& textureName,
                     std::string& error) {
    SheetInfo info;
    if (!readSheetPlist(plistPath, info, error) || !checkSheetGeometry(info, error)) return false;
    Image texture;
    const std::filesystem::path texturePath =
        std::filesystem::path(plistPath).parent_path() / info.textureFileName;
    if (!readPng(texturePath.string(), texture)) {
        error = "cannot decode " + info.textureFileName;
        return false;
    }
    // frames is added to, not cleared: an entry with the same name is replaced and others stay.
    // Neither it nor textureName changes on failure.
    for (const auto& [name, f] : info.frames) frames[name] = extractFrame(texture, f);
    textureName = info.textureFileName;
    return true;
}

}  // namespace assets
