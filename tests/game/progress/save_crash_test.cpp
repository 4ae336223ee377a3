// A save killed at any moment leaves a file that loads, holding the old or the new progress.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "save_fixture.h"

namespace {

// Sanitizer builds make every save many times slower; there the test checks memory with fewer
// kills, and a run may by chance have no kill inside a write.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The progress of one generation: every field drawn from it, the generation in boot_count.
void fillGeneration(CxGameEntity& progress, uint32_t generation) {
    testing_progress::fillEveryField(progress, generation);
    progress.boot_count = generation;
}

// A fresh folder, memory-backed when the system has the usual one: the flush to disk that ends
// each save is most of its time, and what a killed process leaves does not depend on it.
class KillFolder {
  public:
    KillFolder() {
        std::error_code failed;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, failed) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "maho-save-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~KillFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    bool hasTemporaryFile() const {
        for (const std::string& name : entries())
            if (name != "basestore.xml") return true;
        return false;
    }

  private:
    std::string path_;
};

TEST(SaveCrashTest, AKilledSaveLeavesTheOldOrTheNewProgress) {
    KillFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.file("basestore.xml");

    // The first file, and how long a save takes here, so the kills spread over whole saves.
    uint32_t last = 1;
    CxGameEntity first;
    first.setPassCodeText(testing_progress::kTestPassCode);
    fillGeneration(first, last);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        first.setDirtyStore();
        ASSERT_TRUE(first.saveFile(path));
    }
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 3;
    std::mt19937 random(20240607);
    std::uniform_int_distribution<long> delay(0, 2 * saveTime.count());

    int interrupted = 0;  // kills that caught a write in flight (its temporary file was left)
    int advanced = 0;     // kills after which the file held progress newer than the child's first save
    constexpr int kKills = kSanitized ? 60 : 300;
    for (int kill = 0; kill < kKills; ++kill) {
        const uint32_t from = last + 1;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves newer and newer progress until it is killed; a failed save ends it early.
            CxGameEntity progress;
            progress.setPassCodeText(testing_progress::kTestPassCode);
            for (uint32_t generation = from;; ++generation) {
                fillGeneration(progress, generation);
                if (!progress.saveFile(path)) ::_exit(3);
                // After the first save the child runs as fast as the parent measured.
                const char go = 1;
                if (generation == from && ::write(ready[1], &go, 1) != 1) ::_exit(4);
            }
        }
        // The kill falls anywhere in the later saves, not in the child's start.
        char go = 0;
        ::close(ready[1]);
        const bool started = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started && WIFSIGNALED(status))
            << "the saving child stopped by itself, status " << status;
        if (dir.hasTemporaryFile()) ++interrupted;

        CxGameEntity loaded;
        loaded.setPassCodeText(testing_progress::kTestPassCode);
        ASSERT_TRUE(loaded.loadFile(path))
            << "kill " << kill << ": " << CxGameEntityStore::describe(loaded.getLastLoadError());
        const uint32_t generation = loaded.boot_count;
        ASSERT_GE(generation, last) << "kill " << kill << ": older progress or a new player came back";
        // One whole progress of that generation, never a mixture or a reset.
        CxGameEntity expected;
        fillGeneration(expected, generation);
        testing_progress::expectSameProgress(expected, loaded);
        if (HasFailure()) return;
        if (generation > from) ++advanced;
        last = generation;
        eng::AutoreleasePool::current().drain();  // the wallets of this kill's progress objects
    }
    std::printf("%d kills over saves of %ld us: %d during a write, %d after newer progress was saved\n",
                kKills, static_cast<long>(saveTime.count()), interrupted, advanced);
    if (!kSanitized) {
        EXPECT_GT(interrupted, 0) << "no kill came during a write; the test proved nothing";
    }
    EXPECT_GT(advanced, 0);
    // Loading removed what the killed writers left behind.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"basestore.xml"});
}

}  // namespace
