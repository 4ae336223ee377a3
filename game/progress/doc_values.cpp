// The value names, named places and action links of the documents the screens fill.
#include "game/progress/doc_values.h"

#include "game/match/maho_hand_analyst.h"

namespace CxDocValues {

std::string getHandValueName(const std::string& handKey) {
    return "hand_" + handKey;
}

std::string getRankCountName(int place) {
    return "rank_count_" + std::to_string(place);
}

std::string getRankMaxOpesName(int place) {
    return "rank_max_opes_" + std::to_string(place);
}

std::string getRankRateName(int place) {
    return "rank_rate_" + std::to_string(place);
}

std::vector<std::string> getRecordValueNames() {
    std::vector<std::string> names = {kRoomName, kWinRate, kHandMode};
    for (const CxRecordDocValue& value : kRecordCounts) names.emplace_back(value.name);
    for (const CxRecordDocValue& value : kRecordAverages) names.emplace_back(value.name);
    for (const CxMahoHandAnalyst::HandDesc& hand : CxMahoHandAnalyst::ref()->getHandDescList())
        names.push_back(getHandValueName(hand.key));
    for (int place = 1; place <= kPlaceCount; ++place) {
        names.push_back(getRankCountName(place));
        names.push_back(getRankMaxOpesName(place));
        names.push_back(getRankRateName(place));
    }
    return names;
}

const std::vector<DocumentNames>& getDocumentNames() {
    static const std::vector<DocumentNames> kDocuments = [] {
        std::vector<DocumentNames> documents;
        // The about box: its version text; the ranking link stays in the game, every other address
        // goes to the platform (which opens the store page for "self://store").
        documents.push_back(
            {"doc/ui/ui_author.html", {kVersion}, {}, {"self://ranking", "self://store"}, true});
        // The record popup: the counters of one room or of all rooms, and the hand-mode switch.
        documents.push_back({"doc/ui/ui_record.html",
                             getRecordValueNames(),
                             {},
                             {kLinkHandModeTotal, kLinkHandModeWin},
                             false});
        // The room popups: panels of the room and its description.
        documents.push_back(
            {"doc/ui/ui_room_gate.html",
             {},
             {{"room_name", 0, false}, {"reward", 0, false}, {"detail", 0, false}, {"desc", 1, true}},
             {},
             false});
        documents.push_back({"doc/ui/ui_room_gate_lock.html",
                             {},
                             {{"room_name", 0, false}, {"require", 0, false}, {"desc", 1, true}},
                             {},
                             false});
        // Leaving a game: the store page may be opened from it.
        documents.push_back({"doc/ui/ui_query_go_title.html", {}, {}, {"self://store"}, false});
        return documents;
    }();
    return kDocuments;
}

const DocumentNames* findDocumentNames(const std::string& document) {
    for (const DocumentNames& names : getDocumentNames()) {
        if (names.document == document) return &names;
    }
    return nullptr;
}

}  // namespace CxDocValues
