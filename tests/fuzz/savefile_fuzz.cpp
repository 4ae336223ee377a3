// Fuzzes loading the progress save file: any bytes must load or be refused without a fault. A
// refused file leaves a protected new player and the file as it was; a loaded one saves and
// loads back to the same progress.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "framework/storage/file_utils.h"
#include "game/progress/game_entity.h"

namespace {

// The passcode of the seed files (the game's own lives in its configuration).
const char* const kPassCode = "fuzz-passcode-16";

std::string folder;

void check(bool condition) {
    if (!condition) std::abort();
}

void removeFolder() {
    for (const char* name : {"/in.xml", "/out.xml"}) std::remove((folder + name).c_str());
    ::rmdir(folder.c_str());
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ccx::CCxFileUtils::readData(path, &bytes);
    return bytes;
}

bool sameProgress(const CxGameEntity& a, const CxGameEntity& b) {
    for (uint32_t kind = 0; kind < 4; ++kind)
        if (a.getItemOwn(kind) != b.getItemOwn(kind)) return false;
    for (int i = 0; i < CxGameEntityRecord::kLeaderboardCount; ++i)
        if (!(a.leaderboards[i] == b.leaderboards[i])) return false;
    for (int i = 0; i < CxGameEntityRecord::kAchievementCount; ++i)
        if (!(a.achievements[i] == b.achievements[i])) return false;
    return a.boot_count == b.boot_count && a.request_review == b.request_review &&
           a.enabled_sound == b.enabled_sound && a.enabled_music == b.enabled_music &&
           a.enabled_fast_game == b.enabled_fast_game && a.own_time_bonus_coin == b.own_time_bonus_coin &&
           a.max_coin == b.max_coin && a.max_ticket == b.max_ticket &&
           a.current_area_id == b.current_area_id && a.current_room_id == b.current_room_id &&
           a.roomRecords == b.roomRecords;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/savefile-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit(removeFolder);
    return 0;
}

namespace {

void fuzzOne(const uint8_t* data, size_t size) {
    const std::string in = folder + "/in.xml";
    const std::string out = folder + "/out.xml";
    check(ccx::CCxFileUtils::writeData(in, data, static_cast<unsigned>(size)));
    const std::vector<uint8_t> bytes(data, data + size);

    // Looking at a file (as `maho save dump` does) never faults and leaves a new player.
    CxGameEntity looker;
    looker.setPassCodeText(kPassCode);
    CxGameEntityStore::Inspection inspection;
    check(looker.inspectFile(in, &inspection));
    check(!inspection.digestMatches || inspection.walkComplete);
    check(looker.getItemOwn(kGameItemCoin) == 10);

    CxGameEntity progress;
    progress.setPassCodeText(kPassCode);
    const CxGameEntity fresh;
    if (!progress.loadFile(in)) {
        check(progress.isProtected());
        check(progress.getLastLoadError() != CxGameEntityStore::LoadError::kNone);
        check(sameProgress(progress, fresh));
        progress.setEnabledSound(false);
        check(!progress.saveFile(in));
        check(fileBytes(in) == bytes);
        return;
    }
    check(!progress.isProtected());
    check(!inspection.readable || inspection.digestMatches);

    // What loaded saves and loads back the same.
    progress.setDirtyStore();
    check(progress.saveFile(out));
    CxGameEntity again;
    again.setPassCodeText(kPassCode);
    check(again.loadFile(out));
    check(sameProgress(progress, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzOne(data, size);
    // The wallets of the progress objects were handed out for automatic release.
    eng::AutoreleasePool::current().drain();
    return 0;
}
