// The save file's slots: file names, backups, modification times, the passcode setting and the
// temporary files a crash left behind.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "framework/storage/file_utils.h"
#include "game/progress/game_entity_store.h"

namespace {

const char* const kBaseName = "basestore";

// The earliest the process with this id can have started, in seconds since the epoch, from
// /proc (the boot time is whole seconds, rounded down); false when the system does not say.
bool earliestStart(long pid, double* seconds) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(statFile, stat)) return false;
    // The name in parentheses may hold spaces; the fields after it start with the third.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    std::ifstream systemStat("/proc/stat");
    long long bootTime = -1;
    for (std::string line; std::getline(systemStat, line);)
        if (line.rfind("btime ", 0) == 0) bootTime = std::atoll(line.c_str() + 6);
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (bootTime < 0 || ticks <= 0 || startTicks == 0) return false;
    *seconds = static_cast<double>(bootTime) + static_cast<double>(startTicks) / static_cast<double>(ticks);
    return true;
}

// True when the writer that named a temporary file after its id may still be at work. Ids come
// round again (soon, on a busy system): a process that started after the file was last written
// is not its writer, whatever its id.
bool writerMayRun(long pid, const std::string& file) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    struct stat info {};
    double started = 0;
    if (::stat(file.c_str(), &info) != 0 || !earliestStart(pid, &started)) return true;
    const double written = static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
    return started <= written;
}
const char* const kBackupInfix = "_bkon_";
const char* const kExtension = ".xml";
// The numbers in the backup files' names, by slot (slot 0 is the save file itself).
constexpr uint32_t kSlotNumbers[CxGameEntityStore::kSlotCount] = {0, 0xFBA00000u, 0xFB100001u, 0x10303u};
// Backup slot 3 keeps its first copy.
constexpr int kWriteOnceSlot = 3;

const char* const kConfigurationFile = "config_app.plist";
const char* const kPassCodeKey = "save_passcode";

bool hasBytes(const std::string& path) {
    return ccx::CCxFileUtils::isFileExist(path) && ccx::CCxFileUtils::getFileSize(path) > 0;
}

}  // namespace

std::string CxGameEntityStore::getSaveFileName(int slot) {
    if (slot == 0) return std::string(kBaseName) + kExtension;
    if (slot < 0 || slot >= kSlotCount) return std::string();
    char number[16];
    std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(kSlotNumbers[slot]));
    return std::string(kBaseName) + kBackupInfix + number + kExtension;
}

std::string CxGameEntityStore::getSavePath(int slot) {
    const std::string name = getSaveFileName(slot);
    return name.empty() ? name : ccx::CCxFileUtils::getWritablePath() + name;
}

bool CxGameEntityStore::isExistStore(int slot) const {
    return ccx::CCxFileUtils::isFileExist(getSavePath(slot));
}

std::string CxGameEntityStore::getModifiedTimeString(int slot) const {
    const std::string path = getSavePath(slot);
    std::tm time{};
    if (path.empty() || !ccx::CCxFileUtils::getModifiedTimeStamp(path, time)) return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %02d:%02d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                  time.tm_hour, time.tm_min);
    return text;
}

bool CxGameEntityStore::saveBackup(int slot) {
    if (slot < 1 || slot >= kSlotCount || protectedStore) return false;
    const std::string source = getSavePath(0);
    const std::string destination = getSavePath(slot);
    if (!hasBytes(source)) return false;
    removeCrashLeftovers(destination);
    const bool overwrite = slot != kWriteOnceSlot || !hasBytes(destination);
    return ccx::CCxFileUtils::copy(destination, source, overwrite);
}

bool CxGameEntityStore::loadBackup(int slot) {
    if (getSavePath(slot).empty()) return false;
    resetAllDataAndUnProtect();
    const bool loaded = load(slot);
    setDirtyStore();
    return loaded;
}

bool CxGameEntityStore::readConfiguredPassCode(std::string* out) {
    return readPassCodeFrom(kConfigurationFile, out);
}

bool CxGameEntityStore::readPassCodeFrom(const std::string& configurationPath, std::string* out) {
    const eng::ValueMap configuration = eng::readPlistFile(configurationPath);
    const eng::Value& value = eng::valueAt(configuration, kPassCodeKey);
    if (!value.isString() || value.stringRef().size() != kPassCodeLength) {
        eng::log(eng::LogLevel::kError,
                 "%s holds no %zu-character \"%s\"; the progress is neither saved nor loaded",
                 configurationPath.c_str(), kPassCodeLength, kPassCodeKey);
        return false;
    }
    if (out) *out = value.stringRef();
    return true;
}

bool CxGameEntityStore::resolvePassCode(std::string* out) {
    if (!passCodeText) {
        std::string configured;
        if (!readConfiguredPassCode(&configured)) return false;
        passCodeText = configured;  // the configuration does not change while the game runs
    }
    if (passCodeText->size() != kPassCodeLength) {
        eng::log(eng::LogLevel::kError, "the save passcode must have %zu characters", kPassCodeLength);
        return false;
    }
    *out = *passCodeText;
    return true;
}

// A process that dies while it replaces a file leaves its temporary file ("<name>.tmp.<pid>.<n>"
// beside it). The file itself is whole, but the leftovers would pile up crash after crash.
void CxGameEntityStore::removeCrashLeftovers(const std::string& savePath) {
    // Writes through a symbolic link put their temporary files beside the file it points to.
    const std::string target = eng::resolveWriteTarget(savePath);
    const std::string& path = target.empty() ? savePath : target;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp.";
    const eng::FileUtils* files = eng::FileUtils::getInstance();
    for (const std::string& entry : files->listFiles(folder)) {
        const std::string name = entry.substr(entry.find_last_of('/') + 1);
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size() ||
            rest.find_first_not_of("0123456789.") != std::string::npos ||
            rest.find('.', dot + 1) != std::string::npos) {
            continue;
        }
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        // Only a writer that no longer runs is done with its file.
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        if (writerMayRun(pid, entry)) continue;
        files->removeFile(entry);
    }
}
