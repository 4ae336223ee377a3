// The sprite-frame cache: the frames of sheets on their textures.
#include "engine/sprite/sprite_frame_cache.h"

#include <algorithm>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {
namespace {

// Keeps frames by name, with one reference held per entry, and remembers which names each sheet
// added. A file load resolves the sheet's key, reads the plist, finds the texture and ends in
// addSheetFrames, which dictionary loads share. That step fills frames_ through addSpriteFrame and
// then records the sheet in sheets_. Removal by sheet goes from the record back to the frames and
// compares textures, since a later sheet may have replaced a name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a dot after the last slash starts an extension: "a.b/hero" becomes "a.b/hero.png", not
// "a.png".
std::string withExtension(const std::string& path, const char* extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                                 ? path.substr(0, dot)
                                 : path;
    return stem + extension;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Allocated once and not deleted, so the `this` captured by the purge hook stays valid.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

SpriteFrameCache::SpriteFrameCache() {
    // Frames hold textures of the device: they go with it.
    RenderDevice::addPurgeHook([this] { removeSpriteFrames(); });
}

// Different spellings that resolve to one file share a key. When the lookup finds nothing the name
// itself is the key, so a sheet added from code under its own sourceKey can be found by that
// string.
std::string SpriteFrameCache::sheetKey(std::string_view plist) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? std::string(plist) : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile) {
    const std::string key = sheetKey(plist);
    // The texture file is not part of the key: asking again for a loaded sheet with another
    // texture returns true and keeps the frames already there.
    if (sheets_.contains(key)) return true;
    if (!FileUtils::getInstance()->isFileExist(key)) {
        log(LogLevel::kWarning, "sprite sheet not found: %.*s", static_cast<int>(plist.size()), plist.data());
        return false;
    }
    const ValueMap sheet = readPlistFile(key);
    if (!sheet.contains("frames")) {
        log(LogLevel::kWarning, "not a sprite sheet: %s", key.c_str());
        return false;
    }
    const SpriteSheet contents = readSpriteSheet(sheet);
    std::string texturePath(textureFile);
    if (texturePath.empty()) {
        const std::string& name = contents.textureFileName;
        // For the key "ui/menu.plist", the texture name "menu_a.png" gives "ui/menu_a.png", and no
        // name gives "ui/menu.png".
        texturePath = name.empty() ? withExtension(key, ".png") : folderOf(key) + name;
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log(LogLevel::kWarning, "texture of sprite sheet %s not loaded: %s", key.c_str(),
            texturePath.c_str());
        return false;
    }
    return addSheetFrames(contents, texture, key);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture* texture,
                                                     std::string_view sourceKey) {
    if (!texture) return false;
    // There is no check for a sheet already loaded here: adding the same contents again replaces
    // the frames of the same names.
    return addSheetFrames(readSpriteSheet(sheet), texture, sourceKey);
}

bool SpriteFrameCache::addSheetFrames(const SpriteSheet& contents, Texture* texture,
                                      std::string_view sourceKey) {
    // The flag belongs to the texture, so it holds for other users of that texture too. A sheet
    // without it leaves the texture's setting as it was.
    if (contents.premultiplyAlpha) texture->setPremultipliedAlpha(true);
    std::vector<std::string> names;
    for (const SpriteSheetFrame& f : contents.frames) {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (!frame) continue;
        addSpriteFrame(frame, f.name);
        names.push_back(f.name);
    }
    // With an empty key the frames go in without a sheet record, so no sheet is reported as loaded
    // for them.
    if (!sourceKey.empty()) sheets_[std::string(sourceKey)] = SheetRecord{texture, std::move(names)};
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string_view name) {
    if (!frame) return;
    // The first name stays: a frame added again under a second name is found by both but still
    // reports the first.
    if (frame->getName().empty()) frame->setName(name);
    // Retained before the old entry is released: if the same frame is added again under its name
    // and only the cache holds it, releasing first would destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_.emplace(std::string(name), frame);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const {
    return sheets_.contains(sheetKey(plist));
}

// The cache keeps its reference, so a caller that stores the frame must retain it to survive a
// later removal.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return;
    // Moved out first, because the erase destroys the record while its names are still needed by
    // the loop.
    const SheetRecord sheet = std::move(it->second);
    sheets_.erase(it);
    for (const std::string& name : sheet.names) {
        // Another sheet may have put a frame of the same name since: keep that one.
        SpriteFrame* frame = getSpriteFrameByName(name);
        if (frame && frame->getTexture() == sheet.texture) removeSpriteFrameByName(name);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet counts as loaded only while all its frames are.
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        // Forgetting a sheet that lost a frame lets the next addSpriteFramesWithFile read it again
        // instead of returning early with that frame missing.
        bool complete = true;
        for (const std::string& name : it->second.names) complete = complete && frames_.contains(name);
        it = complete ? std::next(it) : sheets_.erase(it);
    }
}

void SpriteFrameCache::removeUnusedSheets() {
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        const SheetRecord& sheet = it->second;
        // Frames of the same name that another sheet put since are that sheet's.
        const auto ownFrame = [this, &sheet](const std::string& name) -> SpriteFrame* {
            SpriteFrame* frame = getSpriteFrameByName(name);
            return frame && frame->getTexture() == sheet.texture ? frame : nullptr;
        };
        const bool used = std::any_of(sheet.names.begin(), sheet.names.end(), [&](const std::string& name) {
            const SpriteFrame* frame = ownFrame(name);
            return frame && frame->getReferenceCount() > 1;
        });
        if (used) {
            ++it;
            continue;
        }
        for (const std::string& name : sheet.names)
            if (ownFrame(name)) removeSpriteFrameByName(name);
        // Erased only after the loop over its names, since `sheet` refers to this very entry.
        it = sheets_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied before the first release, so anything that runs while a frame is
    // destroyed finds an empty cache and no released pointers.
    auto all = std::move(frames_);
    frames_.clear();
    sheets_.clear();
    for (auto& [name, frame] : all) frame->release();
}

}  // namespace eng
