// Real save files for the `maho` commands: the passcode setting, loading with reasons, writing.
#include "tools/maho/save_file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/file_utils.h"
#include "framework/storage/file_utils.h"

namespace maho_cli {

// Handles the files that the commands name: it resolves paths, reads input files, supplies the
// passcode, and loads and writes saves. The functions that can fail return false and put a
// readable reason in the error string. Command-line paths are made full here, against the working
// folder, and stay unchanged if that fails; loadSaveFile and writeSaveFile pass their path on as
// given.
std::string commandLinePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full.string();
}

bool readInputFile(const std::string& path, const char* what, std::string& text, std::string& error) {
    text.clear();
    const std::string full = commandLinePath(path);
    const std::string named = std::string(what) + " '" + path + "'";
    struct stat info {};
    // stat follows symbolic links, so the checks below judge the file a link points to, not the
    // link.
    if (::stat(full.c_str(), &info) != 0) {
        error = "cannot read " + named + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = named + " is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = named + " is not a regular file";
        return false;
    }
    // Comes after the regular-file check, since the size means a byte count only there. The limit
    // is inclusive: exactly 16 MiB (16777216 bytes) passes and one byte more is refused.
    if (static_cast<uint64_t>(info.st_size) > kMaxInputFileBytes) {
        error = named + " is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB";
        return false;
    }
    // The same bounded read as every document of the store, should the file change meanwhile.
    if (!eng::FileUtils::getInstance()->getContents(full, &text, kMaxInputFileBytes)) {
        error = "cannot read " + named;
        return false;
    }
    return true;
}

// Comparing the paths first lets one name match itself even when no such file exists yet, where
// stat would fail. Inode numbers are unique only within a device, so both must agree.
bool isSameFile(const std::string& first, const std::string& second) {
    if (commandLinePath(first) == commandLinePath(second)) return true;
    struct stat a {
    }, b{};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool applySavePassCode(CxGameEntityStore& progress, const std::string& configPath, std::string& error) {
    std::string passCode;
    if (configPath.empty()) {
        if (!CxGameEntityStore::readConfiguredPassCode(&passCode)) {
            error =
                "no save passcode: config_app.plist was not found along the resource paths or holds no "
                "16-character \"save_passcode\" (set MAHO_RESOURCES or pass --config FILE)";
            return false;
        }
    } else {
        // A file named explicitly is the only source tried; there is no fall back to the engine
        // configuration. On failure the store's passcode is not touched.
        if (!CxGameEntityStore::readPassCodeFrom(commandLinePath(configPath), &passCode)) {
            error = "'" + configPath + "' holds no 16-character \"save_passcode\"";
            return false;
        }
    }
    progress.setPassCodeText(passCode);
    return true;
}

// Skips a UTF-8 byte order mark and leading blanks, then looks at one character, as no JSON text
// can begin with '<'. Empty or blank text gives false.
bool isSaveFileText(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

bool loadSaveFile(const std::string& path, CxGameEntity& progress, std::string& error) {
    if (!ccx::CCxFileUtils::isFileExist(path) || ccx::CCxFileUtils::getFileSize(path) <= 0) {
        error = "'" + path + "' is missing or empty (maho save new writes a new player's file)";
        return false;
    }
    if (progress.loadFile(path)) return true;
    error = "'" + path + "' is refused: " + CxGameEntityStore::describe(progress.getLastLoadError());
    // The key is added only when the store recorded one.
    if (!progress.getLastLoadErrorKey().empty()) error += " (" + progress.getLastLoadErrorKey() + ")";
    return false;
}

// The target is checked before the progress is touched, and that check fills in its own reason.
// Marking the store dirty keeps the write from depending on whether anything had changed.
bool writeSaveFile(const std::string& path, CxGameEntity& progress, std::string& error) {
    if (!eng::isReplaceableTarget(path, &error)) return false;
    progress.setDirtyStore();
    if (progress.saveFile(path)) return true;
    error = progress.isProtected() ? "the progress is protected after a refused file; nothing was written"
                                   : "cannot write '" + path + "'";
    return false;
}

}  // namespace maho_cli
