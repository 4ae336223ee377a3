// Unreadable and hostile save files: each is refused cleanly, the player goes on with a new
// progress, and nothing is written over the file until the progress is reset on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "save_fixture.h"

namespace {

using testing_progress::SaveFileTest;
using LoadError = CxGameEntityStore::LoadError;

// Writes damaged, forged or oversized save files and checks that each load is refused with the
// expected error. A valid file is saved first, and most cases are made by changing one thing in
// its text. After a refusal the progress holds a new player's values and is protected, so neither
// save nor backup touches the file. Only the deliberate reset lifts that. The nested helper closes
// each element it opens, so its text is well-formed and only the depth can be at fault.
std::string nested(int depth) {
    std::string text = "<userDefaultRoot>";
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "</userDefaultRoot>";
}

TEST_F(SaveFileTest, HostileFilesAreRefusedAndKept) {
    // Fills each field so that the keys edited below are in the file and the coins differ from a
    // new player's.
    testing_progress::fillEveryField(*progress, 5);
    ASSERT_TRUE(progress->save(0));
    const std::string saved = fileText();
    const std::string coin = "hdr_own_coin";

    struct Case {
        const char* what;
        // A function, so the very large texts are built only when their turn comes. They refer to
        // the saved text, which outlives the table.
        std::function<std::string()> text;
        LoadError error;
    };
    // Texts whose structure is not that of a save give kNotAStore; a number in the right place but
    // not written as the game writes it gives kBadValue. One such number is 2147483648, one past
    // the largest signed 32-bit value.
    const Case cases[] = {
        {"truncated", [&] { return saved.substr(0, saved.size() / 2); }, LoadError::kNotAStore},
        {"cut before the digest",
         [&] { return saved.substr(0, saved.find("<hdr_digest_L>")) + "</userDefaultRoot>"; },
         LoadError::kDigestMismatch},
        {"not XML", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0", 11); }, LoadError::kNotAStore},
        {"another document", [] { return std::string("<plist><dict/></plist>"); }, LoadError::kNotAStore},
        {"deeply nested", [] { return nested(20000); }, LoadError::kNotAStore},
        {"a value with elements inside", [&] { return withValue(saved, coin, "<b>1</b>"); },
         LoadError::kNotAStore},
        {"a key twice",
         [&] {
             const size_t at = saved.find("<room_02_win_count>");
             const size_t end = saved.find('\n', at);
             // Repeats the whole line, newline included, right after itself, so both copies carry
             // the same value and only the repetition is wrong.
             return saved.substr(0, end + 1) + saved.substr(at, end - at + 1) + saved.substr(end + 1);
         },
         LoadError::kNotAStore},
        // A file whose cost would grow with the square of its size is refused before the cost.
        {"200,000 attributes on the root",
         [&] {
             std::string attributes;
             // The names all differ, because XML itself forbids the same attribute twice and the
             // case would then test something else.
             for (int i = 0; i < 200000; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
             std::string text = saved;
             // 16 is the length of the text searched for, so the attributes land directly after
             // the element's name.
             return text.insert(text.find("<userDefaultRoot") + 16, attributes);
         },
         LoadError::kNotAStore},
        {"200,000 keys the game never writes",
         [&] {
             std::string keys;
             // Each key is different, so the rule against a key given twice does not decide this
             // case.
             for (int i = 0; i < 200000; ++i) keys += "<k" + std::to_string(i) + "/>";
             std::string text = saved;
             return text.insert(text.find("<hdr_digest_L>"), keys);
         },
         LoadError::kNotAStore},
        {"an attribute on a value",
         [&] {
             std::string text = saved;
             // 14 is the length of the opening tag with its brackets; the value and the closing
             // tag stay as they were.
             return text.replace(text.find("<hdr_own_coin>"), 14, "<hdr_own_coin a=\"1\">");
         },
         LoadError::kNotAStore},
        {"a comment among the values",
         [&] {
             std::string text = saved;
             return text.insert(text.find("<hdr_own_coin>"), "<!-- edited -->");
         },
         LoadError::kNotAStore},
        {"a huge number", [&] { return withValue(saved, coin, "99999999999999999999"); },
         LoadError::kBadValue},
        {"one past the range", [&] { return withValue(saved, coin, "2147483648"); }, LoadError::kBadValue},
        {"trailing text", [&] { return withValue(saved, coin, valueOf(saved, coin) + "abc"); },
         LoadError::kBadValue},
        {"a plus sign", [&] { return withValue(saved, coin, "+" + valueOf(saved, coin)); },
         LoadError::kBadValue},
        {"a leading zero", [&] { return withValue(saved, coin, "0" + valueOf(saved, coin)); },
         LoadError::kBadValue},
        {"spaces", [&] { return withValue(saved, coin, " " + valueOf(saved, coin)); }, LoadError::kBadValue},
        {"an empty value", [&] { return withValue(saved, coin, ""); }, LoadError::kBadValue},
        {"no header", [&] { return without(without(saved, "hdr_data_version"), "hdr_game_version"); },
         LoadError::kNothingRead},
        {"only a header",
         [] {
             // A version the game accepts, with no values behind it, must not pass for a loaded
             // progress.
             return std::string(
                 "<userDefaultRoot><hdr_data_version>66304</hdr_data_version>"
                 "</userDefaultRoot>");
         },
         LoadError::kNothingRead},
        {"a digest of nothing",
         [] {
             // The digest 0 stands over no values at all, and even so the file counts as nothing
             // read.
             return std::string(
                 "<userDefaultRoot><hdr_data_version>0</hdr_data_version>"
                 "<hdr_digest_L>0</hdr_digest_L></userDefaultRoot>");
         },
         LoadError::kNothingRead},
        {"a newer data version", [&] { return withValue(saved, "hdr_data_version", "70000"); },
         LoadError::kNewerDataVersion},
        {"a huge data version", [&] { return withValue(saved, "hdr_data_version", "99999999999999"); },
         LoadError::kNewerDataVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built once and kept, since the file is compared with it again at the end.
        const std::string text = c.text();
        writeFile(text);
        // A fresh progress on the same file for each case, so no error or protection carries over.
        auto loaded = another();
        EXPECT_FALSE(loaded->load(0));
        EXPECT_EQ(loaded->getLastLoadError(), c.error)
            << CxGameEntityStore::describe(loaded->getLastLoadError()) << " "
            << loaded->getLastLoadErrorKey();
        EXPECT_TRUE(loaded->isProtected());
        // The player plays on as a new player; the file waits for the player's decision.
        EXPECT_EQ(loaded->getItemOwn(kGameItemCoin), 10);
        // Together with the 10 coins this shows that no half-read values stay behind after a
        // refusal.
        EXPECT_EQ(loaded->getRoomRecord(5)->win_count, 0u);
        // Changes a setting so that there is something to save; the refusals below then come from
        // the protection.
        loaded->setEnabledMusic(false);
        EXPECT_FALSE(loaded->save(0));
        EXPECT_FALSE(loaded->saveBackup(1));
        EXPECT_EQ(fileText(), text);
    }
}

TEST_F(SaveFileTest, AHugeFileIsRefusedUnread) {
    // 100 MB without data blocks: the size alone refuses it.
    writeFile("<userDefaultRoot>");
    // Growing the file fills it with zero bytes, so no large text has to be built in memory.
    std::filesystem::resize_file(path(), 100u << 20);
    auto loaded = another();
    EXPECT_FALSE(loaded->load(0));
    EXPECT_EQ(loaded->getLastLoadError(), LoadError::kNotAStore);
    EXPECT_EQ(std::filesystem::file_size(path()), 100u << 20);
    EXPECT_FALSE(loaded->save(0));
}

TEST_F(SaveFileTest, ARefusedFileIsReplacedOnlyAfterTheDeliberateReset) {
    writeFile("garbage");
    auto loaded = another();
    ASSERT_FALSE(loaded->load(0));
    // Ends the protection that the refused load set; without this call the save below would fail.
    loaded->resetAllDataAndUnProtect();
    loaded->setEnabledMusic(false);
    ASSERT_TRUE(loaded->save(0));
    auto again = another();
    ASSERT_TRUE(again->load(0));
    // The setting comes back from the file, so the new save really took the place of the refused
    // text.
    EXPECT_EQ(again->enabled_music, 0);
}

}  // namespace
