// The names that documents give their value elements, named places and action links, in one
// table shared by the screens that fill them and the document checker of the asset build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/game_entity_base.h"

/// A value of the record document and the room-record counter it shows.
struct CxRecordDocValue {
    const char* name;
    uint32_t CxGameEntityBase::RoomRecord::*field;
};

namespace CxDocValues {
using R = CxGameEntityBase::RoomRecord;

// --- "doc/ui/ui_author.html" (the about box) ---------------------------------------------------------
/// The version text: application, core and save versions on three lines.
inline constexpr const char* kVersion = "ver_desc";

// --- "doc/ui/ui_record.html" (the record popup) ------------------------------------------------------
/// The text of the room's name key, or of "txt_total_result" for all rooms together.
inline constexpr const char* kRoomName = "room_name";
/// Won rounds per hundred played rounds (0 before the first round).
inline constexpr const char* kWinRate = "win_rate";
/// The text of "txt_on_win" or "txt_total": which rounds the hand counts cover.
inline constexpr const char* kHandMode = "hand_mode";

/// Whole numbers, shown as they are counted.
inline constexpr CxRecordDocValue kRecordCounts[] = {
    {"win_count", &R::win_count},
    {"hand_count", &R::win_hand},
    {"koma_count", &R::win_koma},
    {"para_count", &R::win_para},
    {"eupho_count", &R::win_eupho},
    {"clausa_count", &R::win_clausa},
    {"top_score", &R::win_top_score},
    {"top_hand_score", &R::win_top_hand_score},
    {"top_koma_score", &R::win_top_koma_score},
    {"top_para_level", &R::win_top_para_level},
    {"dft_count", &R::dft_count},
    {"dft_para_count", &R::dft_para},
    {"dft_eupho_count", &R::dft_eupho},
    {"dft_clausa_count", &R::dft_clausa},
    {"game_in_count", &R::game_in_count},
    {"pay_coin", &R::pay_coin},
    {"gain_coin", &R::gain_coin},
};

/// Averages: the record keeps them multiplied by 100; the document shows them divided by 100.
inline constexpr CxRecordDocValue kRecordAverages[] = {
    {"avg_score", &R::win_avg_score},
    {"avg_hand_score", &R::win_avg_hand_score},
    {"avg_koma_score", &R::win_avg_koma_score},
    {"avg_para_level", &R::win_avg_para_level},
    {"dft_avg_score", &R::dft_avg_score},
    {"dft_avg_hand_score", &R::dft_avg_hand_score},
    {"dft_avg_koma_score", &R::dft_avg_koma_score},
    {"dft_avg_para_level", &R::dft_avg_para_level},
};

/// The places a game can end in, 1 to 4.
inline constexpr int kPlaceCount = 4;

/// The count of one hand in the record: "hand_" followed by the hand's key ("hand_guild1").
std::string getHandValueName(const std::string& handKey);
/// Per final place (1..4): the games finished there, the most opes held at the end of one, and
/// the share of games finished there ("rank_count_1", "rank_max_opes_1", "rank_rate_1").
std::string getRankCountName(int place);
std::string getRankMaxOpesName(int place);
std::string getRankRateName(int place);

/// The links of the record document that switch its hand counts between all rounds and won rounds.
inline constexpr const char* kLinkHandModeTotal = "self://hand_mode_total";
inline constexpr const char* kLinkHandModeWin = "self://hand_mode_win";

/// Every value name of the record document: the three texts, the counts, the averages, one per
/// hand of the hand table (in id order) and three per place.
std::vector<std::string> getRecordValueNames();

// --- Named places and what a screen gives a document ------------------------------------------------
/// A node of a rendered document that a screen reaches by name (`CCxDocView::getNodeWithName`):
/// a block to add panels into, or a label whose text the screen sets.
struct NamedPlace {
    std::string name;
    unsigned index = 0;
    bool label = false;  ///< the screen sets its text, so it must be a text run
    bool operator==(const NamedPlace&) const = default;
};

/// What the screens give one document and take from it. A document not listed gets no values,
/// has no named places a screen needs, and its links are documents or web addresses.
struct DocumentNames {
    std::string document;                  ///< under the resources, without the language suffix
    std::vector<std::string> values;       ///< value elements the screen fills
    std::vector<NamedPlace> places;        ///< named places the screen fills
    std::vector<std::string> actionLinks;  ///< "self://" links the screen handles
    bool webLinks = false;                 ///< the screen hands other addresses to the platform
};

/// Every document a screen fills or whose links it handles, by English name.
const std::vector<DocumentNames>& getDocumentNames();
/// The entry of one document (English name), or none.
const DocumentNames* findDocumentNames(const std::string& document);

}  // namespace CxDocValues
