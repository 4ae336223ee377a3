// The three areas of the world map: their rooms, gates to other areas and bonus buttons.
#pragma once

#include <cstdint>
#include <string>

#include "framework/app/color/color.h"

/// The area table. Records live for the whole process; callers never free them.
class CxMahoArea {
public:
    static constexpr int kCount = 3;
    static constexpr int kRoomSlots = 6;
    static constexpr int kGateSlots = 4;
    static constexpr int kBonusSlots = 2;
    /// The kind of the bonus-coin button.
    static constexpr int32_t kBonusCoin = 1;

    /// A room button on the map; the list ends at the first id -1.
    struct RoomPlace {
        int32_t roomId = -1;
        float x = 0;
        float y = 0;  ///< measured from the top of the map image
    };
    /// A gate to another area and the level needed to pass; the list ends at the first area id -1.
    struct Gate {
        int32_t areaId = -1;
        int32_t level = 0;
        float x = 0;
        float y = 0;
    };
    /// An extra button on the map; the list ends at the first kind -1.
    struct Bonus {
        int32_t kind = -1;
        std::string icon;
        float x = 0;
        float y = 0;
    };

    /// One area.
    struct Area {
        uint32_t id = 0;
        std::string key;
        ccx::Color3B color;   ///< title background tint
        ccx::Color3B color2;  ///< second title background tint
        ccx::Color4B mapTint;
        float mapScale = 1;  ///< scale of the map image and of every position on it
        float worldX = 0;    ///< place in the world; differences give the slide direction
        float worldY = 0;
        RoomPlace rooms[kRoomSlots];
        Gate gates[kGateSlots];
        Bonus bonuses[kBonusSlots];

        /// True when the room list holds the id before its end.
        bool hasRoomId(int32_t roomId) const;
        /// Text key "area_name_" + key.
        std::string getName() const;
        /// "map/area_map_" + key + ".png".
        std::string getMapImageName() const;
    };

    static int getCount() { return kCount; }
    static int getIndexWithId(uint32_t id);
    static const Area* getWithId(uint32_t id);
    static const Area* getWithIndex(uint32_t index);
    /// The first area whose room list holds the room, or none.
    static const Area* getWithRoomId(int32_t roomId);
};
