// Per-kind decoding: libpng, tinyxml2, our BMFont reader, libmpg123 and FreeType.
#include "tools/assets/catalogue/asset_check.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <mpg123.h>
#include <tinyxml2.h>

#include <filesystem>

#include "tools/assets/common/bmfont.h"
#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_reader.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

// Decides whether a built asset file is usable by decoding it with the library for its kind, and
// answers with an empty string or a reason. checkAssetFile rules out missing and empty files, then
// picks a checker by the end of the name; property lists branch again by content and folder.
// Sheets also feed the shared frame index, which the caller passes in and which grows from call to
// call.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A property list dictionary holds its keys and values as alternating siblings, so the value is
// the element right after the matching key. A null dict or an absent key gives null, which callers
// use as a test for presence.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* key) {
    for (auto* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key"))
        if (k->GetText() && std::string(k->GetText()) == key) return k->NextSiblingElement();
    return nullptr;
}

std::string checkPng(const fs::path& path) {
    Image image;
    return readPng(path.string(), image) ? "" : "not a decodable PNG";
}

std::string checkSheet(const fs::path& path, const std::string& name, FrameIndex& frames) {
    SheetInfo sheet;
    std::string error;
    if (!readSheetPlist(path.string(), sheet, error) || !checkSheetGeometry(sheet, error)) return error;
    Image texture;
    if (!readPng((path.parent_path() / sheet.textureFileName).string(), texture))
        return "its texture " + sheet.textureFileName + " is missing or does not decode";
    if (texture.width != sheet.width || texture.height != sheet.height) return "its texture has another size";
    // Reached after the geometry and texture tests, so a sheet that fails them adds no frames.
    // emplace keeps the first sheet when two hold the same frame name.
    for (const auto& [frame, info] : sheet.frames) frames.emplace(frame, name);
    return "";
}

std::string checkPlist(const fs::path& path, const std::string& name, FrameIndex& frames) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS) return "not readable XML";
    const auto* plist = doc.FirstChildElement("plist");
    const auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!root) return "not a property list with a dictionary at its root";
    // A frames key marks a sprite sheet whatever the file is called, so this test comes before
    // those that go by name.
    if (dictValue(root, "frames")) return checkSheet(path, name, frames);
    if (name.rfind("particle/", 0) == 0 && !dictValue(root, "maxParticles"))
        return "a particle file without maxParticles";
    if (name == "config_app.plist") {
        for (const char* key : {"window_title", "design_width", "design_height", "frame_interval", "save_passcode"})
            if (!dictValue(root, key)) return std::string("the configuration lacks ") + key;
        const auto* pass = dictValue(root, "save_passcode");
        // pass cannot be null here, since the loop above has already returned for a missing
        // save_passcode. An empty element has null text, hence the test before the string is
        // built. The length is counted in bytes.
        if (!pass->GetText() || std::string(pass->GetText()).size() != 16) return "save_passcode is not 16 characters";
    }
    return "";
}

std::string checkFont(const fs::path& path) {
    BmFont font;
    std::string error;
    if (!readBmFontFile(path.string(), font, error)) return error;
    if (font.glyphs.empty()) return "a font without glyphs";
    for (const std::string& page : font.pages) {
        Image image;
        if (!readPng((path.parent_path() / page).string(), image)) return "its page " + page + " does not decode";
        if (image.width != font.scaleW || image.height != font.scaleH) return "its page " + page + " has another size";
    }
    return "";
}

// Decodes the whole file and throws the samples away, so damage late in the stream is found too.
// The handle is closed if it was opened, and deleted on both paths.
std::string checkMp3(const fs::path& path) {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return "the MP3 decoder cannot start";
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::string result;
    if (mpg123_open(h, path.string().c_str()) != MPG123_OK) {
        result = "cannot be opened as MP3";
    } else {
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
            result = "no MPEG audio frames";
        } else {
            unsigned char buffer[16384];
            size_t done = 0, total = 0;
            int r;
            // MPG123_NEW_FORMAT announces a format and is not an error, so reading goes on. Any
            // other result than MPG123_OK ends the loop, and MPG123_DONE is the one that means a
            // normal end.
            while ((r = mpg123_read(h, buffer, sizeof buffer, &done)) == MPG123_OK || r == MPG123_NEW_FORMAT)
                total += done;
            // The call that ended the loop may still have delivered bytes, which the loop body did
            // not count.
            total += done;
            if (r != MPG123_DONE) result = std::string("decoding failed: ") + mpg123_plain_strerror(r);
            else if (total == 0) result = "no samples";
            else if (rate != 44100) result = "not 44.1 kHz";
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return result;
}

std::string checkOutlineFont(const fs::path& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "FreeType cannot start";
    FT_Face face = nullptr;
    std::string result;
    // The face belongs to the library object, so it is released first, and just when it was
    // opened.
    if (FT_New_Face(lib, path.string().c_str(), 0, &face) != 0) {
        result = "not an outline font";
    } else {
        // One sample character stands for each script. FT_Get_Char_Index gives 0 when the font has
        // no glyph for it.
        for (char32_t c : {U'A', U'0', U'\u3042', U'\u6f22'})  // Latin, digits, kana and kanji
            if (FT_Get_Char_Index(face, c) == 0) result = "the font lacks Latin or Japanese glyphs";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return result;
}

}  // namespace

bool isCheckedKind(const std::string& name) {
    // checkAssetFile picks its checker by these same endings, so a new kind needs a change in both
    // places; one added here alone would be tested just for being present and not empty.
    for (const char* ext : {".png", ".plist", ".fnt", ".mp3", ".ttf", ".otf", ".xml", ".html", ".book", ".css"})
        if (endsWith(name, ext)) return true;
    return false;
}

std::string checkAssetFile(const std::string& resourcesDir, const std::string& name, FrameIndex& frames) {
    const fs::path path = fs::path(resourcesDir) / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "missing";
    if (fs::file_size(path, ec) == 0) return "empty";
    if (endsWith(name, ".png")) return checkPng(path);
    if (endsWith(name, ".plist")) return checkPlist(path, name, frames);
    if (endsWith(name, ".fnt")) return checkFont(path);
    if (endsWith(name, ".mp3")) return checkMp3(path);
    if (endsWith(name, ".ttf") || endsWith(name, ".otf")) return checkOutlineFont(path);
    // Files under string/ are property lists despite their ending, so this test must come before
    // the general XML one, which would accept any well-formed XML.
    if (endsWith(name, ".xml") && name.rfind("string/", 0) == 0) return checkPlist(path, name, frames);
    if (endsWith(name, ".xml")) {
        tinyxml2::XMLDocument doc;
        return doc.LoadFile(path.string().c_str()) == tinyxml2::XML_SUCCESS ? "" : "not readable XML";
    }
    return "";  // documents, books and style sheets: present and not empty
}

}  // namespace assets
