// The save file's slots: names, backups and their restore, modification times, what crashed
// writers left, and the passcode setting the files depend on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "save_fixture.h"

namespace {

using testing_progress::SaveFileTest;
using LoadError = CxGameEntityStore::LoadError;

// Slots 0 to 3 have a file name. A slot outside that range, tried here as 4 and -1, gives an empty
// name.
TEST_F(SaveFileTest, EverySlotHasItsFileName) {
    const std::pair<int, const char*> names[] = {
        {0, "basestore.xml"},
        {1, "basestore_bkon_fba00000.xml"},
        {2, "basestore_bkon_fb100001.xml"},
        {3, "basestore_bkon_00010303.xml"},
        {4, ""},
        {-1, ""},
    };
    for (const auto& [slot, name] : names) {
        EXPECT_EQ(CxGameEntityStore::getSaveFileName(slot), name) << slot;
        // An empty name must give an empty path, not the bare folder, so a caller can tell that
        // the slot has no file.
        EXPECT_EQ(CxGameEntityStore::getSavePath(slot), *name ? dir.file(name) : "") << slot;
    }
}

TEST_F(SaveFileTest, BackupsCopyTheSaveFileAndTheVersionBackupOnlyOnce) {
    for (int slot : {0, 4, -1}) EXPECT_FALSE(progress->saveBackup(slot)) << slot;
    EXPECT_FALSE(progress->saveBackup(1));  // no save file yet
    // Creates slot 0 with no bytes, a different case from the missing file above; the refusal must
    // also leave slot 1 without a file.
    writeFile("");
    EXPECT_FALSE(progress->saveBackup(1));  // nor an empty one
    EXPECT_FALSE(progress->isExistStore(1));

    ASSERT_TRUE(progress->save(0));
    const std::string first = fileText();
    for (int slot : {1, 2, 3}) {
        EXPECT_TRUE(progress->saveBackup(slot)) << slot;
        EXPECT_TRUE(progress->isExistStore(slot));
        EXPECT_EQ(fileText(slot), first) << slot;
    }

    setClock(kStart + 5);
    progress->setEnabledSound(false);
    ASSERT_TRUE(progress->save(0));
    const std::string second = fileText();
    // The two texts must differ, or the comparisons below could not tell a refreshed copy from a
    // kept one.
    ASSERT_NE(second, first);
    EXPECT_TRUE(progress->saveBackup(1));
    EXPECT_TRUE(progress->saveBackup(2));
    EXPECT_FALSE(progress->saveBackup(3));  // keeps the copy it has
    EXPECT_EQ(fileText(1), second);
    EXPECT_EQ(fileText(2), second);
    EXPECT_EQ(fileText(3), first);

    // Slot 3 refused a copy above because it already held one. Emptying it makes the next backup
    // take the second save.
    writeFile("", 3);  // an empty version backup counts as none
    EXPECT_TRUE(progress->saveBackup(3));
    EXPECT_EQ(fileText(3), second);
}

TEST_F(SaveFileTest, ABackupRestoresADamagedSave) {
    testing_progress::fillEveryField(*progress, 9);
    ASSERT_TRUE(progress->save(0));
    ASSERT_TRUE(progress->saveBackup(1));
    // Only the coin element changes. The digest elements keep the values written for the original
    // progress, which is what makes the load below fail.
    writeFile(withValue(fileText(), "hdr_own_coin", "1"));

    // A separate object with the same passcode, so the failed load comes from the edited file and
    // not from a wrong key or from state left in memory.
    auto player = another();
    ASSERT_FALSE(player->load(0));
    ASSERT_TRUE(player->isProtected());
    ASSERT_TRUE(player->loadBackup(1));
    EXPECT_FALSE(player->isProtected());
    EXPECT_TRUE(player->isDirtyStore());  // so that the restored progress goes to the save file
    testing_progress::expectSameProgress(*progress, *player);
    // Saving works again because restoring the backup ended the protection, and it replaces the
    // damaged file. A third object then reads the result from disk, so the comparison does not
    // depend on what the second one holds in memory.
    ASSERT_TRUE(player->save(0));
    auto later = another();
    ASSERT_TRUE(later->load(0));
    testing_progress::expectSameProgress(*progress, *later);

    // A damaged backup protects again; the save file is not touched.
    writeFile("<userDefaultRoot/>", 2);
    const std::string good = fileText();
    EXPECT_FALSE(later->loadBackup(2));
    EXPECT_TRUE(later->isProtected());
    EXPECT_FALSE(later->save(0));
    EXPECT_EQ(fileText(), good);
}

TEST_F(SaveFileTest, TheModificationTimeReadsInLocalTime) {
    EXPECT_EQ(progress->getModifiedTimeString(0), "");
    ASSERT_TRUE(progress->save(0));
    // In std::tm years count from 1900 and months from 0, so tm_mon 2 is March. A tm_isdst of -1
    // lets mktime work out whether summer time applies.
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_isdst = -1;
    // mktime reads the fields as local time, so the expected text holds in whatever time zone the
    // test runs.
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(path().c_str(), &times), 0);
    // Month and day are written without padding, hour and minute with two digits: 3-5 but 07:08.
    EXPECT_EQ(progress->getModifiedTimeString(0), "2024-3-5 07:08");
    EXPECT_EQ(progress->getModifiedTimeString(1), "");
}

TEST_F(SaveFileTest, LoadingRemovesWhatDeadWritersLeft) {
    ASSERT_TRUE(progress->save(0));
    // A process that has ended, and this one, which is still running.
    const pid_t ended = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the buffers it
    // inherited from the test process.
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    // The child has been waited for, so its id no longer names a process; an unreaped one would
    // still exist as a zombie. The name is the save file's name, ".tmp.", the writer's process id
    // and a number.
    const std::string dead = "basestore.xml.tmp." + std::to_string(ended) + ".0";
    const std::string alive = "basestore.xml.tmp." + std::to_string(::getpid()) + ".7";
    // The last two names must survive too: one has no process id after ".tmp.", the other does not
    // start with the save file's name.
    for (const std::string& name :
         {dead, alive, std::string("basestore.xml.tmp.x"), std::string("other.tmp.1.2")})
        storage_test::writeText(dir.file(name), "partial");

    ASSERT_TRUE(another()->load(0));
    EXPECT_FALSE(std::filesystem::exists(dir.file(dead)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(alive)));
    EXPECT_TRUE(std::filesystem::exists(dir.file("basestore.xml.tmp.x")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("other.tmp.1.2")));
}

TEST_F(SaveFileTest, ALeftoverWhoseWritersIdWasTakenAgainIsRemoved) {
    ASSERT_TRUE(progress->save(0));
    // A process that runs now, under an id a writer that died an hour ago might have had.
    const pid_t running = ::fork();
    // The child sleeps until a signal comes, which keeps its id in use while the load runs.
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    // Both names carry the same running id, so the id alone cannot decide; only the files'
    // modification times differ.
    const std::string stale = "basestore.xml.tmp." + std::to_string(running) + ".0";
    const std::string fresh = "basestore.xml.tmp." + std::to_string(running) + ".1";
    storage_test::writeText(dir.file(stale), "partial");
    storage_test::writeText(dir.file(fresh), "partial");
    const std::time_t anHourAgo = std::time(nullptr) - 3600;
    const utimbuf times{anHourAgo, anHourAgo};
    // Only the first file is dated back, to an hour before the child started. The other keeps its
    // present time, which is not older than the process.
    ASSERT_EQ(::utime(dir.file(stale).c_str(), &times), 0);

    ASSERT_TRUE(another()->load(0));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file(stale))) << "written before its id's process started";
    EXPECT_TRUE(std::filesystem::exists(dir.file(fresh))) << "that process may be writing it";
}

// The passcode comes from the engine configuration found along the resource paths.
class SavePassCodeTest : public SaveFileTest {
  protected:
    // With no search paths and the resource root in a folder of its own, the configuration that is
    // found is the one the test writes there.
    void SetUp() override {
        SaveFileTest::SetUp();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path());
    }
    // The instance with the changed resource paths goes first; the base class then resets the
    // writable path through getInstance.
    void TearDown() override {
        eng::FileUtils::destroyInstance();
        SaveFileTest::TearDown();
    }
    // The passcode goes into the XML unescaped, so it must not contain characters such as < or &.
    // Each call replaces the previous configuration.
    void configure(const std::string& passCode) const {
        storage_test::writeText(
            resources.file("config_app.plist"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>window_title</key><string>maho</string><key>save_passcode</key><string>" +
                passCode + "</string></dict></plist>\n");
    }
    // Unlike another(), this sets no passcode text, so the object has to take it from the
    // configuration.
    static std::unique_ptr<CxGameEntity> configured() { return std::make_unique<CxGameEntity>(); }

    storage_test::TempDir resources;
};

TEST_F(SavePassCodeTest, FilesAreWrittenAndReadWithTheConfiguredPassCode) {
    configure("config-pass-16ch");
    auto writer = configured();
    writer->setEnabledFastGame(true);
    ASSERT_TRUE(writer->save(0));
    auto reader = configured();
    ASSERT_TRUE(reader->load(0));
    EXPECT_EQ(reader->enabled_fast_game, 1);

    // The same text given directly reads it; another text does not.
    auto direct = another();
    direct->setPassCodeText("config-pass-16ch");
    EXPECT_TRUE(direct->load(0));
    // The tests' own passcode is also 16 characters long, so this load fails because the text
    // differs, not because of its length.
    EXPECT_FALSE(another()->load(0));
}

TEST_F(SavePassCodeTest, WithoutAUsablePassCodeNothingIsSavedOrRead) {
    // SetUp gave this progress its passcode directly, so it can save before any configuration
    // exists.
    ASSERT_TRUE(progress->save(0));  // a file of the tests' passcode
    const std::string saved = fileText();
    // The texts have 0, 5 and 17 characters; the null entry stands for no configuration file at
    // all.
    for (const char* passCode :
         std::initializer_list<const char*>{"", "short", "seventeen-chars!!", nullptr}) {
        SCOPED_TRACE(passCode ? passCode : "no configuration");
        if (passCode)
            configure(passCode);
        else
            std::filesystem::remove(resources.file("config_app.plist"));
        auto player = configured();
        player->setEnabledSound(false);
        // The target does not exist beforehand, so the next check shows that a refused save leaves
        // no file behind.
        EXPECT_FALSE(player->saveFile(dir.file("new.xml")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("new.xml")));
        EXPECT_FALSE(player->load(0));
        EXPECT_EQ(player->getLastLoadError(), LoadError::kNoPassCode);
        EXPECT_TRUE(player->isProtected());
        EXPECT_EQ(fileText(), saved);
        // A missing file still starts a new player.
        EXPECT_TRUE(configured()->load(3));
    }
    // A passcode given directly must meet the same length rule. With 15 characters here and 17
    // above, both neighbours of the accepted 16 are refused.
    auto wrongLength = another();
    wrongLength->setPassCodeText("fifteen-chars!!");
    EXPECT_FALSE(wrongLength->load(0));
    EXPECT_EQ(wrongLength->getLastLoadError(), LoadError::kNoPassCode);
}

}  // namespace
