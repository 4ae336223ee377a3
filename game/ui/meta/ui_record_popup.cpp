// The record popup: the value map of the record document and the hand-mode links.
#include "game/ui/meta/ui_record_popup.h"

#include <cstdio>

#include "framework/app/audio/audio_manager.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/doc_view.h"
#include "game/app/helper_locale.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"
#include "game/progress/doc_values.h"
#include "game/progress/game_entity.h"

namespace {

using RoomRecord = CxGameEntityBase::RoomRecord;

constexpr const char* kTotalNameKey = "txt_total_result";
constexpr const char* kHandModeWinKey = "txt_on_win";
constexpr const char* kHandModeTotalKey = "txt_total";

}  // namespace

CxUiRecordPopup* CxUiRecordPopup::create() {
    return eng::createAutoreleased<CxUiRecordPopup>();
}

// The room is stored first because `getValueMap` reads it from the member. The hand mode is left
// as it was.
void CxUiRecordPopup::build(int32_t roomId) {
    roomId_ = roomId;
    eng::ValueMap values;
    getValueMap(values);
    setDocumentWithFile(CxHelper::getLocalized(kDocument), &values);
}

// Used for the first display and again for each switch of the hand mode. It reads the progress
// anew each time and changes nothing in the popup.
void CxUiRecordPopup::getValueMap(eng::ValueMap& map) const {
    const CxGameEntity* progress = CxGameEntity::ref();
    RoomRecord record;
    std::string nameKey = kTotalNameKey;
    if (roomId_ == 0) {
        record = progress->getRoomRecordTotal();
    } else {
        const auto id = static_cast<uint32_t>(roomId_);
        // A room without a kept record leaves `record` as it was constructed, and the document is
        // still filled.
        if (const RoomRecord* kept = progress->getRoomRecord(id)) record = *kept;
        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(id);
        nameKey = room ? room->getName() : std::string();
    }

    map[CxDocValues::kRoomName] = ccx::CCxGetStr(nameKey);
    // A whole percentage, rounded down: 1 win in 3 rounds gives 33. The product is taken in 64
    // bits so that a large win count does not overflow, and no rounds played gives 0 instead of a
    // division by zero.
    const uint64_t winRate = record.round_play ? uint64_t{record.win_count} * 100 / record.round_play : 0;
    map[CxDocValues::kWinRate] = static_cast<double>(winRate);
    // Each table entry pairs a document name with a pointer to a record field, so a count is added
    // in the table and not here. The averages that follow are kept in hundredths: 1234 is shown as
    // 12.34.
    for (const CxRecordDocValue& value : CxDocValues::kRecordCounts) map[value.name] = record.*value.field;
    for (const CxRecordDocValue& value : CxDocValues::kRecordAverages)
        map[value.name] = static_cast<double>(record.*value.field) / 100.0;

    const bool wonOnly = handMode_ == kHandModeWin;
    map[CxDocValues::kHandMode] = ccx::CCxGetStr(wonOnly ? kHandModeWinKey : kHandModeTotalKey);
    for (const CxMahoHandAnalyst::HandDesc& hand : CxMahoHandAnalyst::ref()->getHandDescList()) {
        // Won rounds are always counted; the total mode adds the second counter. With 3 and 5 in
        // the two counters, the total mode shows 8 and the win mode 3.
        uint64_t count = record.win_hand_counts.get(hand.id);
        if (!wonOnly) count += record.dft_hand_counts.get(hand.id);
        map[CxDocValues::getHandValueName(hand.key)] = std::to_string(count);
    }

    const CxGameEntityBase::PlaceRecord sum = record.getRankRecSum();
    // With no places recorded the divisor becomes 1, so each rate prints as 0.0.
    const double total = sum.count ? static_cast<double>(sum.count) : 1.0;
    for (int place = 1; place <= CxDocValues::kPlaceCount; ++place) {
        // Places are numbered from 1 in the document's names but from 0 in the array.
        const CxGameEntityBase::PlaceRecord& rank = record.places[place - 1];
        map[CxDocValues::getRankCountName(place)] = rank.count;
        map[CxDocValues::getRankMaxOpesName(place)] = static_cast<double>(rank.max_opes);
        char rate[32];
        // One decimal is kept: 3 finishes out of 8 give "37.5".
        std::snprintf(rate, sizeof rate, "%0.1f", static_cast<double>(rank.count) * 100.0 / total);
        map[CxDocValues::getRankRateName(place)] = std::string(rate);
    }
}

bool CxUiRecordPopup::onTouchedLink(const std::string& url) {
    int32_t mode = -1;
    if (url == CxDocValues::kLinkHandModeTotal) mode = kHandModeTotal;
    if (url == CxDocValues::kLinkHandModeWin) mode = kHandModeWin;
    ccx::CCxDocView* view = getDocView();
    // Any other link, or a popup without its document view, leaves the mode and the values
    // untouched.
    if (mode < 0 || !view) return false;
    // The mode must be set before the values are collected, and the values handed to the view
    // before the document is loaded again, or the old counts would be shown.
    handMode_ = mode;
    eng::ValueMap values;
    getValueMap(values);
    view->setValueMap(values);
    // The same document again (its file name, resolved against the one shown), where the reader
    // was, without a step in the history.
    const std::string document = kDocument;
    // The part after the last slash is used: "doc/ui/ui_record.html" becomes "ui_record.html".
    view->changeDocument(CxHelper::getLocalized(document.substr(document.rfind('/') + 1)), true, false, true);
    ccx::CCxAudioManager::ref()->playEffect(kSoundForward);
    return false;
}

void CxUiRecordPopup::onChangedDoc() {
    CxUiDocViewPopup::onChangedDoc();
}
