// A temporary hub in place of the title scene until that exists: the player's level and coins and
// the ten rooms as plain menu items.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/app/start/ui_common_scene.h"

namespace eng {
class Label;
}  // namespace eng

/// A stand-in for the title scene, opened after start-up until the title lands (it goes then).
/// It shows a plain caption, the player's level and coins from the progress and the ten rooms as
/// menu items named by the room tables. Choosing a room starts a game there through the room
/// starter the application installs (the match scene, entered through a 0.3 s fade), or says
/// why the room cannot be started (the rules' reason, as the title will); without a starter it
/// says that the match screen comes later. Escape asks the platform to finish the application,
/// as quitting from the title will.
class CxUiTempHubScene : public CxUiCommonScene {
  public:
    /// Makes the scene of a game in the room, already started; none when it could not start.
    using RoomStarter = std::function<eng::Scene*(uint32_t roomId)>;
    /// The scene change into a game.
    static constexpr float kFadeToGame = 0.3f;

    /// Tags of the pieces (menu items are kItemTagBase + the room id).
    static constexpr int kTagBack = 1;
    static constexpr int kTagCaption = 2;
    static constexpr int kTagStatus = 3;
    static constexpr int kTagMenu = 4;
    static constexpr int kTagMessage = 5;
    static constexpr int kItemTagBase = 100;
    /// Where the gate splash sits, as on the title.
    static constexpr int kGateSplashZ = 12;

    static CxUiTempHubScene* create();
    /// The hub as start-up opens it: with its gate splash started (0, 1), as the title's will be.
    static CxUiTempHubScene* createOpening();
    bool init() override;

    /// Adds the gate splash made with (delay, duration) at z 12, as the title will.
    void showGateSplash(float delay, float duration);
    /// The room the player chose last (0 before any).
    uint32_t getChosenRoomId() const { return chosenRoomId_; }
    /// Installs how every hub starts a game (none: the rooms only answer with a message).
    static void setRoomStarter(RoomStarter starter);
    static bool hasRoomStarter();

  private:
    void buildRooms(float top);
    void onRoom(uint32_t roomId);

    eng::Label* message_ = nullptr;  // a child
    uint32_t chosenRoomId_ = 0;
    bool starting_ = false;
};
