// The desktop's well-known folders of the user (pictures) as xdg-user-dir finds them, read safely.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ccx {

/// The largest user-dirs.dirs file that is read; a larger one is not a settings file.
inline constexpr size_t kMaxUserDirsFileSize = 64 * 1024;

/// Reads a user folder from the text of a user-dirs.dirs file, as `xdg-user-dir NAME` does,
/// without running a shell. `name` is the folder's word ("PICTURES" reads XDG_PICTURES_DIR).
/// The last assignment of that variable decides. A value is "$HOME/...", "$HOME", "${HOME}/..."
/// or an absolute path, double-quoted (with \" \\ \$ and \` escapes) or bare. Refused (none):
/// any other expansion or substitution ($VAR, $(...), backquotes), text after the value,
/// control characters, a relative path, a ".." component, or a home that is not absolute.
/// Also none when the variable is not assigned.
std::optional<std::string> parseUserDir(std::string_view fileText, std::string_view name,
                                        std::string_view home);

/// The user-dirs.dirs file: $XDG_CONFIG_HOME/user-dirs.dirs when that variable holds an absolute
/// path, else $HOME/.config/user-dirs.dirs; "" without an absolute $HOME either.
std::string getUserDirsFile();

/// The user's pictures folder: the file's XDG_PICTURES_DIR when it gives one (a folder equal to
/// the home folder, the way to switch a folder off, gives the home folder, as xdg-user-dir
/// does), else $HOME/Pictures. A missing, unreadable or oversized file, or a refused value,
/// falls back to $HOME/Pictures. "" without an absolute $HOME.
std::string getPicturesFolder();

}  // namespace ccx
