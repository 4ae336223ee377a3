// Reading and writing the player's real save files from the `maho` commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/storage/xml.h"
#include "game/progress/game_entity.h"

namespace maho_cli {

/// Gives the progress the passcode text of the save files: from the configuration file
/// `configPath` when it is not empty, else from the engine configuration ("config_app.plist"
/// along the resource paths; MAHO_RESOURCES names their root). False with a reason otherwise.
bool applySavePassCode(CxGameEntityStore& progress, const std::string& configPath, std::string& error);

/// A path given on the command line as a full path (relative to the working folder, not to the
/// resource paths along which the engine looks up relative names).
std::string commandLinePath(const std::string& path);

/// Input files of the tool are at most as large as the store reads: 16 MiB.
constexpr uint64_t kMaxInputFileBytes = ccx::CCxXml::kMaxDocumentBytes;

/// Reads a whole input file (a path of the command line) of at most `kMaxInputFileBytes`; false
/// with a reason naming the file as `what` ("the progress file") when it is missing, a folder,
/// not a regular file (a device, a pipe), too large or unreadable.
bool readInputFile(const std::string& path, const char* what, std::string& text, std::string& error);

/// True when two paths name one file: the same path, or one existing file reached by both
/// (through links or hard links: compared by device and inode, not by name).
bool isSameFile(const std::string& first, const std::string& second);

/// True when a file's text is an XML document (a save file), not a JSON one.
bool isSaveFileText(std::string_view text);

/// Loads a save file that exists and holds bytes into the progress; false with the reason the
/// game would refuse it for (the progress is then a new player's).
bool loadSaveFile(const std::string& path, CxGameEntity& progress, std::string& error);

/// Writes the whole progress to a save file, replacing it as a whole (through a symbolic link, the
/// file it points to); false with a reason, also for a target that is not a regular file.
bool writeSaveFile(const std::string& path, CxGameEntity& progress, std::string& error);

}  // namespace maho_cli
