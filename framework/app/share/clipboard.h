// The desktop's clipboard, for texts the player pastes elsewhere (a shared message).
#pragma once

#include <string>

namespace ccx {

/// The system clipboard through SDL. Main thread only, once the window's video system is up.
class CCxClipboard {
  public:
    /// Puts a UTF-8 text on the clipboard; false when there is no clipboard (no video system) or
    /// the text holds a NUL byte, which no clipboard text can carry.
    static bool setText(const std::string& text);
    /// The clipboard's text, "" when it holds none.
    static std::string getText();
};

}  // namespace ccx
