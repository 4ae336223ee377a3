// A save on a full disk, in a read-only folder or with a failing flush: the last save stays whole
// and loads, nothing claims success, the failure is logged once while it lasts, and the next save
// that can write catches up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/atomic_file.h"
#include "save_fixture.h"
#include "tests/platform/log_capture.h"

namespace {

using testing_progress::SaveFileTest;
using Kind = eng::WriteFault::Kind;

struct FaultGuard {
    explicit FaultGuard(const eng::WriteFault& fault) { eng::setWriteFaultForTesting(fault); }
    ~FaultGuard() { eng::setWriteFaultForTesting(eng::WriteFault()); }
};

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheLastSaveClaimsNothingAndIsLoggedOnce) {
    const eng::WriteFault faults[] = {
        {Kind::kDiskFull, 0}, {Kind::kDiskFull, 700}, {Kind::kReadOnly, 0}, {Kind::kSyncFails, 0}};
    for (const eng::WriteFault& fault : faults) {
        SCOPED_TRACE(testing::Message()
                     << "fault " << static_cast<int>(fault.kind) << ", " << fault.bytesLeft);
        testing_progress::fillEveryField(*progress, 3);
        progress->boot_count = 5;
        ASSERT_TRUE(progress->save(0));
        ASSERT_TRUE(progress->saveBackup(1));
        const std::string saved = fileText(0);
        const std::string backup = fileText(1);

        progress->boot_count = 6;
        progress->setDirtyStore();
        std::string log;
        {
            FaultGuard guard(fault);
            platform_test::LogCapture capture;
            EXPECT_FALSE(progress->save(0));
            EXPECT_TRUE(progress->hasFailedSave());
            EXPECT_TRUE(progress->isDirtyStore()) << "a save stays due";
            EXPECT_FALSE(progress->save(0)) << "every later save tries again";
            EXPECT_FALSE(progress->saveBackup(1));
            log = capture.take();
        }
        EXPECT_EQ(countOf(log, "cannot be saved"), 1u) << log;
        EXPECT_EQ(countOf(log, "[maho warning]"), countOf(log, "cannot be saved")) << "nothing else warns:\n"
                                                                                   << log;
        EXPECT_EQ(fileText(0), saved) << "the last save stays byte for byte";
        EXPECT_EQ(fileText(1), backup);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
        auto reread = another();
        ASSERT_TRUE(reread->load(0));
        EXPECT_EQ(reread->boot_count, 5u) << "the old progress, never a reset";

        // Room again: the next save writes what was due and the failure is over.
        ASSERT_TRUE(progress->save(0));
        EXPECT_FALSE(progress->hasFailedSave());
        EXPECT_FALSE(progress->isDirtyStore());
        ASSERT_TRUE(reread->load(0));
        EXPECT_EQ(reread->boot_count, 6u);
    }
}

TEST_F(SaveFileTest, AWriteOfAnotherFileDoesNotTellTheSaveFileIsSaved) {
    // The control channel reads the progress by writing it to a scratch file of its own.
    {
        FaultGuard guard({Kind::kDiskFull, 0});
        ASSERT_FALSE(progress->save(0));
    }
    ASSERT_TRUE(progress->saveFile(dir.path() + "/scratch.xml"));
    progress->setDirtyStore();  // as the channel does: its copy is no save
    EXPECT_TRUE(progress->hasFailedSave()) << "the save file still holds the old save";
    std::string log;
    {
        FaultGuard guard({Kind::kDiskFull, 0});
        platform_test::LogCapture capture;
        EXPECT_FALSE(progress->save(0));
        log = capture.take();
    }
    EXPECT_EQ(countOf(log, "cannot be saved"), 0u) << "told already:\n" << log;
    ASSERT_TRUE(progress->save(0));
    EXPECT_FALSE(progress->hasFailedSave());
}

}  // namespace
