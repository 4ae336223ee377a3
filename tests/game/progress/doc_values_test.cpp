// The names documents take from the screens: unique, covering every hand and place, one entry
// per document.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/match/maho_hand_analyst.h"
#include "game/progress/doc_values.h"

namespace {

// Checks the tables that tie documents to game data: the value names of a room record, the record
// fields behind them, and the list of documents with their values, places and action links. Names
// and fields must not repeat, and each listed document must be found again by its name. The
// document checks compare whole entries or the entry's address.
TEST(DocValuesTest, TheRecordNamesAreUniqueAndCoverEveryHandAndPlace) {
    const std::vector<std::string> names = CxDocValues::getRecordValueNames();
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name given twice would hide one of the counters";
    for (const auto& hand : CxMahoHandAnalyst::ref()->getHandDescList())
        EXPECT_TRUE(unique.count("hand_" + hand.key)) << hand.key;
    EXPECT_TRUE(unique.count("hand_invalid")) << "id 0 is counted too";
    EXPECT_TRUE(unique.count("hand_qiv_age"));
    // Places are named from 1 to 4, so the names ending in 0 and 5 must not exist.
    for (int place = 1; place <= 4; ++place) {
        for (const char* prefix : {"rank_count_", "rank_max_opes_", "rank_rate_"})
            EXPECT_TRUE(unique.count(prefix + std::to_string(place))) << prefix << place;
    }
    EXPECT_FALSE(unique.count("rank_count_0"));
    EXPECT_FALSE(unique.count("rank_count_5"));
    for (const char* text : {"room_name", "win_rate", "hand_mode", "dft_para_count", "avg_para_level"})
        EXPECT_TRUE(unique.count(text)) << text;
}

TEST(DocValuesTest, EachCounterIsShownOnce) {
    std::vector<uint32_t CxGameEntityBase::RoomRecord::*> fields;
    for (const auto& value : CxDocValues::kRecordCounts) fields.push_back(value.field);
    for (const auto& value : CxDocValues::kRecordAverages) fields.push_back(value.field);
    // Pointers to members can be compared for equality but have no order, so a set cannot find
    // repeats. Starting at i + 1 checks each pair once.
    for (size_t i = 0; i < fields.size(); ++i) {
        for (size_t j = i + 1; j < fields.size(); ++j) EXPECT_NE(fields[i], fields[j]) << i << " and " << j;
    }
}

TEST(DocValuesTest, DocumentsAreListedOnceAndFound) {
    std::set<std::string> documents;
    for (const auto& entry : CxDocValues::getDocumentNames()) {
        EXPECT_TRUE(documents.insert(entry.document).second) << entry.document;
        EXPECT_EQ(entry.document.find("-ja"), std::string::npos) << "listed by their English name";
        // Compares addresses: the search must return the list's own entry, not an equal one.
        EXPECT_EQ(CxDocValues::findDocumentNames(entry.document), &entry);
        // A search limited to position 0 succeeds only when the link begins with this prefix.
        for (const std::string& link : entry.actionLinks) EXPECT_EQ(link.rfind("self://", 0), 0u) << link;
    }
    const auto* author = CxDocValues::findDocumentNames("doc/ui/ui_author.html");
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->values, std::vector<std::string>{"ver_desc"});
    const auto* gate = CxDocValues::findDocumentNames("doc/ui/ui_room_gate.html");
    ASSERT_NE(gate, nullptr);
    const CxDocValues::NamedPlace desc{"desc", 1, true};
    EXPECT_NE(std::find(gate->places.begin(), gate->places.end(), desc), gate->places.end());
    // A document without an entry gives null, so callers must check before using the result.
    EXPECT_EQ(CxDocValues::findDocumentNames("doc/howto/doc_home.html"), nullptr);
}

}  // namespace
