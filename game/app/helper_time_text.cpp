// The time text.
#include "game/app/helper_time_text.h"

#include <cstdio>

namespace CxHelper {

// Formats a count of seconds, leaving the leading unit unpadded.
std::string getTimeString(unsigned seconds) {
    char text[32];
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    } else {
        // The second % 60 drops whole hours: 3725 gives 62 % 60, so "1:02:05".
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

}  // namespace CxHelper
