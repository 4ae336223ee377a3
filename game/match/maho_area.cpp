// The area table: rooms, gates and bonus buttons of each map.
#include "game/match/maho_area.h"

#include <array>
#include <initializer_list>

namespace {

// Each list must fit its slots, at most 6 rooms, 4 gates and 2 bonuses, because the copy loops do
// not check the bounds. Raise the slot constants in the header before adding more.
CxMahoArea::Area makeArea(uint32_t id, const char* key, ccx::Color3B color, ccx::Color3B color2,
                          ccx::Color4B mapTint, float mapScale, float worldX, float worldY,
                          std::initializer_list<CxMahoArea::RoomPlace> rooms,
                          std::initializer_list<CxMahoArea::Gate> gates,
                          std::initializer_list<CxMahoArea::Bonus> bonuses) {
    CxMahoArea::Area area;
    area.id = id;
    area.key = key;
    area.color = color;
    area.color2 = color2;
    area.mapTint = mapTint;
    area.mapScale = mapScale;
    area.worldX = worldX;
    area.worldY = worldY;
    // Unused slots keep their terminating -1.
    int i = 0;
    for (const auto& room : rooms) area.rooms[i++] = room;
    i = 0;
    for (const auto& gate : gates) area.gates[i++] = gate;
    i = 0;
    for (const auto& bonus : bonuses) area.bonuses[i++] = bonus;
    return area;
}

const std::array<CxMahoArea::Area, CxMahoArea::kCount>& table() {
    // Built once and constant afterwards, so the pointers handed out by the lookups stay valid.
    static const std::array<CxMahoArea::Area, CxMahoArea::kCount> areas = {
        makeArea(1, "negrar", {30, 136, 22}, {16, 120, 10}, {17, 76, 13, 80}, 1.2f, -0.2f, 1,
                 {{5, 90, 225}, {6, 315, 90}, {1, 280, 320}}, {{2, 4, 164, 430}},
                 {{CxMahoArea::kBonusCoin, "gu_btn_icon_bonus_coin.png", 420, 200}}),
        makeArea(2, "verona", {225, 188, 83}, {197, 168, 87}, {156, 135, 70, 80}, 1.1f, 0, 0,
                 {{7, 360, 80}, {2, 100, 160}, {3, 330, 240}, {4, 270, 440}},
                 {{1, 0, 65, 25}, {3, 7, 85, 410}}, {}),
        makeArea(3, "mantova", {48, 92, 160}, {48, 92, 160}, {24, 56, 92, 80}, 1.2f, -1, -0.5f,
                 {{8, 340, 100}, {9, 300, 400}, {10, 140, 240}}, {{2, 0, 460, 280}}, {}),
    };
    return areas;
}

// Forces the table to be built during static initialisation instead of at the first lookup.
// Nothing reads the reference, hence the attribute.
[[maybe_unused]] const auto& kBuiltEarly = table();

}  // namespace

bool CxMahoArea::Area::hasRoomId(int32_t roomId) const {
    for (const RoomPlace& room : rooms) {
        // Tested before the comparison, so asking for -1 gives false instead of matching an unused
        // slot. Room 7 in area 1 is compared with 5, 6 and 1, then the end mark stops the search.
        if (room.roomId == -1) return false;
        if (room.roomId == roomId) return true;
    }
    return false;
}

std::string CxMahoArea::Area::getName() const { return "area_name_" + key; }
std::string CxMahoArea::Area::getMapImageName() const { return "map/area_map_" + key + ".png"; }

// Ids start at 1 and indices at 0: id 2 gives index 1, and an unknown id such as 4 gives -1.
int CxMahoArea::getIndexWithId(uint32_t id) {
    const auto& areas = table();
    for (int i = 0; i < kCount; ++i)
        if (areas[i].id == id) return i;
    return -1;
}

const CxMahoArea::Area* CxMahoArea::getWithId(uint32_t id) {
    const int index = getIndexWithId(id);
    return index < 0 ? nullptr : &table()[index];
}

const CxMahoArea::Area* CxMahoArea::getWithIndex(uint32_t index) {
    // The index is unsigned, so this one test also turns away a negative number converted by the
    // caller.
    return index < kCount ? &table()[index] : nullptr;
}

const CxMahoArea::Area* CxMahoArea::getWithRoomId(int32_t roomId) {
    // Each room from 1 to 10 stands in exactly one area, so the order of the table does not affect
    // the result; room 10 gives area 3.
    for (const Area& area : table())
        if (area.hasRoomId(roomId)) return &area;
    return nullptr;
}
