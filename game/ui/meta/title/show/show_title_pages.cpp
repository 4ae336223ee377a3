// The gallery's pages of the title: the title on each area, the room popups (open, locked,
// unlockable), the about box, the quit query, the load-error state and the review query, each on
// the title as the player meets it. `maho-game --show NAME` (`--lang ja` for Japanese).
#include <functional>
#include <string>

#include "engine/core/file_utils.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_area.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/title/ui_title_scene.h"

namespace {

// The title on the progress as it is now, with `then` run on it once it is on screen.
eng::Scene* titleThen(std::function<void(CxUiTitleScene*)> then) {
    CxUiTitleScene* title = CxUiTitleScene::createOpening();
    if (title && then) {
        title->scheduleOnce([title, then](float) { then(title); }, 0, "show_page_open");
    }
    return title;
}

void setLocked(uint32_t roomId, bool locked) {
    if (CxGameEntityBase::RoomRecord* record = CxGameEntity::ref()->getRoomRecord(roomId)) {
        record->lock_state = locked ? 0 : 1;
    }
}

// The area of a room becomes the current one, so its map is under the popup.
void showArea(uint32_t roomId) {
    CxGameEntity* progress = CxGameEntity::ref();
    if (const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(static_cast<int32_t>(roomId))) {
        progress->setCurrentAreaId(static_cast<int32_t>(area->id));
    }
}

// A room popup over the title on the room's own map.
eng::Scene* roomPage(uint32_t roomId, bool open) {
    showArea(roomId);
    setLocked(roomId, !open);
    return titleThen([roomId, open](CxUiTitleScene* title) {
        if (open) {
            title->showRoom(roomId);
        } else {
            title->showRoomLocked(roomId);
        }
    });
}

const bool kRegistered = [] {
    for (int index = 0; index < CxMahoArea::getCount(); ++index) {
        const CxMahoArea::Area* area = CxMahoArea::getWithIndex(static_cast<uint32_t>(index));
        const uint32_t id = area->id;
        CxShowPages::add({"title-" + area->key, "the title on the map of " + area->key, [id] {
                              CxGameEntity::ref()->setCurrentAreaId(static_cast<int32_t>(id));
                              return titleThen(nullptr);
                          }});
    }
    // Open rooms: one round and a coin fee; a ticket fee and three paid places; five rounds and
    // a btally fee.
    for (uint32_t roomId : {6u, 3u, 10u}) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
        CxShowPages::add({"title-room-" + room->key, "the room popup of " + room->key + " (open)",
                          [roomId] { return roomPage(roomId, true); }});
    }
    CxShowPages::add({"title-room-locked", "a locked room the player cannot open yet (shaman, level 10)",
                      [] { return roomPage(4, false); }});
    CxShowPages::add({"title-room-unlockable",
                      "a locked room the player can open now: the unlock button (acro)",
                      [] { return roomPage(3, false); }});
    CxShowPages::add({"title-about", "the about box: the versions, the ranking and store links",
                      [] { return titleThen([](CxUiTitleScene* title) { title->showAbout(); }); }});
    CxShowPages::add({"title-quit", "the quit query",
                      [] { return titleThen([](CxUiTitleScene* title) { title->showQuitQuery(); }); }});
    CxShowPages::add(
        {"title-load-error", "a save file that could not be read: the red label and the restore query", [] {
             // A refused file protects the store, as at start-up.
             const std::string path =
                 eng::FileUtils::getInstance()->getWritablePath() + "show_damaged_store.xml";
             eng::FileUtils::getInstance()->writeStringToFile("<userDefaultRoot/>", path);
             CxGameEntity::ref()->loadFile(path);
             return titleThen(nullptr);
         }});
    CxShowPages::add(
        {"title-review",
         "the review query, 3 s after the title opens (at least 20 games started, a multiple of 5)", [] {
             CxGameEntity* progress = CxGameEntity::ref();
             progress->reviewAskedThisRun = false;
             progress->request_review = 0;
             if (CxGameEntityBase::RoomRecord* farm = progress->getRoomRecord(6)) {
                 farm->game_in_count += 25 - progress->getTotalRoomInCount() % 5;
             }
             return titleThen(nullptr);
         }});
    return true;
}();

}  // namespace
