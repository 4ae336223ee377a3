// The area map of the title: the map image of one area with its room, gate and bonus buttons.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/scene/touch.h"
#include "framework/ui/key_press.h"
#include "game/app/start/ui_common_layer.h"
#include "game/match/maho_area.h"

namespace eng {
class Menu;
class MenuItem;
class Node;
}  // namespace eng

class CxUiTitleKeyFocus;

/// One area of the world: its map image and a menu (3001) of one button per room (3200 + room
/// id: the room's icon, or a padlock while it is locked, with its place and details), per gate
/// (3100 + target area) and per bonus that can be collected (3500 + kind). The title connects
/// the buttons; this layer builds them. Building makes the area the progress's current area.
///
/// Keys (desktop): arrows move a highlight to the nearest button in their direction, Tab to the
/// next button (rooms, gates, then bonuses, wrapping), Return or Space press the highlighted one
/// as a touch would. The first of these keys shows the highlight on the current room. Keys reach
/// the layer only when nothing in front of it takes them (popups, covers), and only while its
/// buttons are enabled.
class CxUiTitleMapLayer : public CxUiCommonLayer {
  public:
    enum Tag : int {
        kTagMenu = 3001,
        kTagFocusRoom = 3002,
        kTagGateBase = 3100,
        kTagRoomBase = 3200,
        kTagBonusBase = 3500,
        kTagBonusCoin = 3501,
    };
    /// Local z in the layer (the content) and in the content.
    enum Z : int { kZContent = 0, kZMap = 1, kZParticle = 2, kZMenu = 3, kZKeyFocus = 4 };
    /// The map image is centred this far below the active centre.
    static constexpr float kMapOffsetY = -20;
    static constexpr const char* kLockIcon = "gu_btn_icon_lock.png";
    static constexpr const char* kGateIcon = "gu_btn_icon_gate.png";
    static constexpr const char* kParticleUnlockable = "particle/particle_room_unlockable.plist";
    static constexpr const char* kParticleFocusRoom = "particle/particle_recom_room.plist";
    /// The room whose button the first guide points at.
    static constexpr uint32_t kGuideRoomId = 6;

    static CxUiTitleMapLayer* create();
    bool init() override;

    /// Builds the map of an area (nothing but the current area for an unknown one), then marks
    /// the current room.
    void build(uint32_t areaId);
    /// Enables or disables the menu (and with it the keys).
    void setEnabled(bool enabled);
    bool isEnabled() const;
    /// The rising sparks on the current room's button (none for room 0 or a room not on the map).
    void setFocusRoom();
    /// The "touch this" hint on the first room's button (3206) when it is on the map.
    void showFirstGuide();
    /// The map has no scroll view; kept for the layer's interface.
    void onScrollViewEvent(eng::Ref*, int) {}

    /// -1 (all bits) until built.
    uint32_t getAreaId() const { return areaId_; }
    eng::Node* getContent() const { return content_; }
    eng::Menu* getMenu() const { return menu_; }
    /// The menu's button with that tag, or none.
    eng::MenuItem* getButton(int tag) const;

    /// Where a position of the area table (map-image units, y from the top) lands on the screen
    /// for a map image of that size.
    static eng::Vec2 getMapPosition(const CxMahoArea::Area& area, const eng::Size& imageSize, float x,
                                    float y);

    // --- Keys ------------------------------------------------------------------------------------
    /// Shows the highlight on the button with the tag, or on the current room's, else the first
    /// button, when that tag is not on the map (-1: no preference).
    void showKeyFocus(int preferredTag = -1);
    /// The highlight, or none before the first key.
    CxUiTitleKeyFocus* getKeyFocus() const { return keyFocus_; }
    /// Whether the highlight shows.
    bool isKeyFocusShown() const;
    /// The key handling, as the layer's listener calls it; true when the key was the map's.
    bool onKeyPressed(eng::KeyCode key);
    bool onKeyReleased(eng::KeyCode key);

    void onExit() override;

  private:
    void buildContents(const CxMahoArea::Area& area);
    void buildRooms(const CxMahoArea::Area& area, const eng::Size& imageSize);
    void buildGates(const CxMahoArea::Area& area, const eng::Size& imageSize);
    void buildBonuses(const CxMahoArea::Area& area, const eng::Size& imageSize);
    void addParticle(const char* file, const eng::Vec2& at, int tag);
    void hookKeys();

    uint32_t areaId_ = static_cast<uint32_t>(-1);
    eng::Node* content_ = nullptr;           // a child
    eng::Menu* menu_ = nullptr;              // a child of the content
    CxUiTitleKeyFocus* keyFocus_ = nullptr;  // a child of the content once a key asked for it
    // The key held on a button (Return or Space), fired on its release.
    ccx::CCxKeyPress press_;
};
