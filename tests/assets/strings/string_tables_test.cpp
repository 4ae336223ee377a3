// The built string tables: both languages hold exactly the listed keys, captions in the bitmap
// font stay within its characters, and every text key the game's tables build resolves.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/plist.h"
#include "framework/app/text/string_resource.h"
#include "game/match/maho_area.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"

namespace {

const std::string kSource = MAHO_TEST_SOURCE_DIR;
const std::string kResources = MAHO_TEST_RESOURCES_DIR;
// In the order the game loads them: the first table that defines a key wins.
const std::vector<std::string> kTables = {"string", "string_ui", "string_room"};

struct KeyEntry {
    std::string table;
    bool bitmap = false;  // drawn in the caption bitmap font, which holds printable ASCII only
};

struct KeyList {
    std::map<std::string, KeyEntry> keys;
    std::vector<std::string> errors;
};

KeyList readKeyList() {
    KeyList list;
    std::ifstream in(kSource + "/assets/string/keys.txt");
    if (!in) list.errors.push_back("assets/string/keys.txt is missing");
    const std::set<std::string> tables(kTables.begin(), kTables.end());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string table, key, flag, extra;
        words >> table >> key >> flag >> extra;
        const std::string where = "keys.txt:" + std::to_string(number) + ": ";
        if (!tables.count(table) || key.empty() || !(flag.empty() || flag == "bitmap") || !extra.empty())
            list.errors.push_back(where + "expected \"<table> <key> [bitmap]\", got \"" + line + "\"");
        else if (!list.keys.emplace(key, KeyEntry{table, flag == "bitmap"}).second)
            list.errors.push_back(where + key + " is listed twice");
    }
    return list;
}

const KeyList& keyList() {
    static const KeyList list = readKeyList();
    return list;
}

std::string tablePath(const std::string& table, bool japanese) {
    return kResources + "/string/" + table + (japanese ? "-ja" : "") + ".xml";
}

bool isPrintableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c > 126) return false;
    return true;
}

// Loads one language into the merged table the game reads, as the start-up does.
void loadLanguage(bool japanese) {
    ccx::CCxStringResource::destroy();
    for (const std::string& table : kTables)
        ASSERT_TRUE(ccx::CCxStringResource::ref()->load(tablePath(table, japanese)))
            << tablePath(table, japanese);
}

TEST(StringKeyListTest, IsWellFormed) {
    for (const std::string& error : keyList().errors) ADD_FAILURE() << error;
    EXPECT_FALSE(keyList().keys.empty());
}

TEST(StringTablesTest, EachTableHoldsExactlyItsListedKeysWithTexts) {
    for (bool japanese : {false, true}) {
        for (const std::string& table : kTables) {
            SCOPED_TRACE(tablePath(table, japanese));
            const eng::ValueMap entries = eng::readPlistFile(tablePath(table, japanese));
            ASSERT_FALSE(entries.empty()) << "missing, malformed or empty";
            for (const auto& [key, entry] : keyList().keys) {
                if (entry.table != table) continue;
                const auto found = entries.find(key);
                if (found == entries.end()) {
                    ADD_FAILURE() << key << " is missing";
                    continue;
                }
                ASSERT_TRUE(found->second.isString()) << key << " is not a text";
                const std::string& text = found->second.stringRef();
                EXPECT_NE(text.find_first_not_of(" \t\r\n"), std::string::npos) << key << " has no text";
                if (entry.bitmap) {
                    EXPECT_TRUE(isPrintableAscii(text)) << key << " is drawn in the bitmap font: " << text;
                }
            }
            // A key the list does not know is a typo or belongs to another table; in another table
            // it would be shadowed or shadow, as the first definition wins.
            for (const auto& [key, value] : entries) {
                const auto listed = keyList().keys.find(key);
                if (listed == keyList().keys.end())
                    ADD_FAILURE() << key << " is not in keys.txt";
                else
                    EXPECT_EQ(listed->second.table, table) << key << " belongs to another table";
            }
        }
    }
}

TEST(StringTablesTest, BothLanguagesHaveTheSameKeys) {
    for (const std::string& table : kTables) {
        SCOPED_TRACE(table);
        std::set<std::string> english, japanese;
        for (const auto& entry : eng::readPlistFile(tablePath(table, false))) english.insert(entry.first);
        for (const auto& entry : eng::readPlistFile(tablePath(table, true))) japanese.insert(entry.first);
        ASSERT_FALSE(english.empty());
        for (const std::string& key : english)
            if (!japanese.count(key)) ADD_FAILURE() << key << " has no Japanese text";
        for (const std::string& key : japanese)
            if (!english.count(key)) ADD_FAILURE() << key << " has no English text";
    }
}

// The keys the room, area and fighter tables build must resolve, or a screen shows an empty text.
TEST(StringTablesTest, EveryKeyTheWorldTablesBuildResolves) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        loadLanguage(japanese);
        std::vector<std::string> keys = {"player_you"};
        for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
            const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(i);
            ASSERT_NE(room, nullptr);
            for (const std::string& key :
                 {room->getName(), room->getDesc(), room->getDescLocked(), room->getPlace()})
                keys.push_back(key);
            for (const CxMahoFighter& fighter : room->fighters) keys.push_back(fighter.name);
        }
        for (int i = 0; i < CxMahoArea::getCount(); ++i) {
            const CxMahoArea::Area* area = CxMahoArea::getWithIndex(i);
            ASSERT_NE(area, nullptr);
            keys.push_back(area->getName());
        }
        for (const std::string& key : keys) {
            EXPECT_FALSE(ccx::CCxGetStr(key).empty()) << key;
            EXPECT_TRUE(keyList().keys.count(key)) << key << " is not in keys.txt";
        }
    }
    ccx::CCxStringResource::destroy();
}

// Hand names are put together from a level text and a hand text when the analyst is first made.
TEST(StringTablesTest, EveryHandGetsItsDisplayName) {
    loadLanguage(false);
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    for (int id = 1; id < 50; ++id) {
        const CxMahoHandAnalyst::HandDesc desc = analyst->getHandDescWithId(id);
        SCOPED_TRACE(desc.key);
        ASSERT_EQ(desc.id, id);
        EXPECT_TRUE(isPrintableAscii(desc.name)) << desc.name;
        const char last = desc.key.empty() ? '\0' : desc.key.back();
        if (last >= '1' && last <= '9') {
            const std::string prefix = ccx::CCxGetStr(std::string("hand_number_0") + last) + ".";
            EXPECT_GT(desc.name.size(), prefix.size() + 1) << desc.name;
            EXPECT_EQ(desc.name.compare(0, prefix.size(), prefix), 0) << desc.name;
        } else {
            EXPECT_FALSE(desc.name.empty());
        }
    }
    ccx::CCxStringResource::destroy();
}

}  // namespace
