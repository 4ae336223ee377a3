// The sprite-frame cache: frames by name, loaded from ".plist" sheets with ".png" textures.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/format/sprite_sheet.h"

namespace eng {

class SpriteFrame;
class Texture;

/// Frames by name. A sheet is an XML property list: "frames" maps each frame name to "frame"
/// "{{x,y},{w,h}}" (texture pixels, y down), "offset" "{x,y}", "rotated" (stored turned 90 degrees
/// clockwise), "sourceColorRect" and "sourceSize" "{w,h}"; "metadata" holds "format" (2),
/// "textureFileName" (beside the sheet), "size" and "premultiplyAlpha".
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    /// Loads a sheet (found along the search paths) with the texture its metadata names (or the
    /// sheet's name with ".png"). A sheet already loaded is not loaded again. False when the
    /// sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(std::string_view plist);
    /// Loads a sheet with the given texture file.
    bool addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile);
    /// Adds the frames of a sheet's contents onto a texture (for sheets made in code).
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture* texture,
                                       std::string_view sourceKey = "");
    void addSpriteFrame(SpriteFrame* frame, std::string_view name);
    bool isSpriteFramesWithFileLoaded(std::string_view plist) const;

    /// None when there is no such frame.
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFramesFromFile(std::string_view plist);
    /// Drops the frames nobody else holds.
    void removeUnusedSpriteFrames();
    /// Drops whole sheets none of whose frames anybody else holds (a sheet with one frame in use
    /// keeps all of them, for the sprites its scene makes later); frames added on their own stay.
    /// Their textures go with the next `TextureCache::removeUnusedTextures`.
    void removeUnusedSheets();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache();
    std::string sheetKey(std::string_view plist) const;
    bool addSheetFrames(const SpriteSheet& contents, Texture* texture, std::string_view sourceKey);

    std::map<std::string, SpriteFrame*, std::less<>> frames_;  // retained
    struct SheetRecord {
        const Texture* texture = nullptr;  // to tell its frames from same-named ones of other sheets
        std::vector<std::string> names;
    };
    std::map<std::string, SheetRecord, std::less<>> sheets_;  // by full path
};

}  // namespace eng
