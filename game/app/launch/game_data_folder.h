// The writable folder of the save files: chosen, made, and checked before the game starts.
#pragma once

#include <string>

namespace CxGameDataFolder {

/// The folder a run writes to: `given` (--data-dir) made absolute, else the default
/// ($XDG_DATA_HOME/maho, ~/.local/share/maho); with a trailing "/".
std::string choose(const std::string& given);
/// The default folder (what `choose("")` gives).
std::string defaultFolder();

/// Makes the folder when missing and writes and removes a small file in it; false with the reason
/// when either fails.
bool prepare(const std::string& folder, std::string& reason);

/// A new empty folder under the system's temporary folder ("maho-<purpose>-XXXXXX/"); "" when none
/// can be made.
std::string makeTemporary(const std::string& purpose);
/// Removes a folder and everything in it.
void remove(const std::string& folder);

/// True when both name the same folder (after making them absolute and following links).
bool isSameFolder(const std::string& a, const std::string& b);

}  // namespace CxGameDataFolder
