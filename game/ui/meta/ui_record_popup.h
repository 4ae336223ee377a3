// The record popup: the statistics of one room, or of all rooms together, in the record document,
// with its hand table switched between all rounds and won rounds.
#pragma once

#include <cstdint>

#include "engine/core/value.h"
#include "game/ui/meta/ui_doc_view_popup.h"

/// Shows "doc/ui/ui_record.html" (in the player's language) with its values filled from the
/// progress's room records. The document's links "self://hand_mode_total" and
/// "self://hand_mode_win" switch the hand counts; no link opens another document.
class CxUiRecordPopup : public CxUiDocViewPopup {
  public:
    /// Which rounds the hand counts cover.
    enum HandMode : int32_t { kHandModeTotal = 0, kHandModeWin = 1 };
    static constexpr const char* kDocument = "doc/ui/ui_record.html";
    static constexpr const char* kSoundForward = "sounds/se_btn_fwd_00.mp3";

    static CxUiRecordPopup* create();

    /// Shows the record of a room (1..10), or of every room for 0.
    void build(int32_t roomId);
    /// The values of the record document for the room and hand mode set.
    void getValueMap(eng::ValueMap& map) const;

    int32_t getRoomId() const { return roomId_; }
    int32_t getHandMode() const { return handMode_; }

  protected:
    /// The two hand-mode links change the counts in place; every link is refused.
    bool onTouchedLink(const std::string& url) override;
    void onChangedDoc() override;

  private:
    int32_t roomId_ = -1;
    int32_t handMode_ = kHandModeTotal;
};
