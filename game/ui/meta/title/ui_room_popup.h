// The room popups of the area map: an open room (its panels, description, record and start
// buttons) and a locked room (what it asks for, and the unlock button once the player has it).
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/meta/ui_doc_view_popup.h"

namespace eng {
class Node;
}  // namespace eng

/// What both room popups share: the document's panels and its description.
class CxUiRoomPopupBase : public CxUiDocViewPopup {
  public:
    /// The buttons' size, and the window's offset from the centre.
    static constexpr float kButtonWidth = 120;
    static constexpr float kButtonHeight = 110;
    static constexpr float kWindowOffsetY = 70;
    /// The description's box height (its width is the document's).
    static constexpr float kDescHeight = 240;
    /// Named places of the documents.
    static constexpr const char* kPlaceRoomName = "room_name";
    static constexpr const char* kPlaceDesc = "desc";

    /// -1 (all bits) until built.
    uint32_t getRoomId() const { return roomId_; }
    /// The document's description label, or none.
    eng::Label* getDescLabel() const;

  protected:
    /// Keeps the room, lets the scroll bar hide itself, sets the buttons and the window's place
    /// and shows the document (in the player's language). Every button hides the popup until the
    /// opener gives it a callback of its own.
    void buildDocument(uint32_t roomId, MenuStyle menu, const std::string& document);
    /// Puts a panel into the named place, centred across it, its foot on the place's top edge.
    /// False when the document has no such place (or there is no panel).
    bool addPanel(const std::string& place, eng::Node* panel);
    /// The text of the key in the description label, wrapped to its width, centred in its box.
    void setDescription(const std::string& key);

  private:
    uint32_t roomId_ = static_cast<uint32_t>(-1);
};

/// An open room: its name, rewards and details over the description; record (12018), close
/// (12009) and start (12019) below. The title gives the buttons their actions.
class CxUiRoomPopup : public CxUiRoomPopupBase {
  public:
    static constexpr int kTagRecord = 12018;
    static constexpr int kTagStart = 12019;
    static constexpr const char* kDocument = "doc/ui/ui_room_gate.html";
    static constexpr const char* kPlaceReward = "reward";
    static constexpr const char* kPlaceDetail = "detail";

    static CxUiRoomPopup* create();
    /// Builds the popup for a room (1..10).
    void build(uint32_t roomId);
    /// The "touch this" hint on the start button.
    void showFirstGuide();

  protected:
    /// Return and Space press start, as a touch would (the book's page keys and Escape as the
    /// document popup's); without it a player on the keyboard could open a room but never play.
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;
};

/// A locked room: its padlocked name, the level and coins it asks for and its locked text; close
/// (12009) and, when the player can unlock it now, unlock (12018).
class CxUiRoomLockedPopup : public CxUiRoomPopupBase {
  public:
    static constexpr int kTagUnlock = 12018;
    static constexpr const char* kDocument = "doc/ui/ui_room_gate_lock.html";
    static constexpr const char* kPlaceRequire = "require";

    static CxUiRoomLockedPopup* create();
    void build(uint32_t roomId);
};
