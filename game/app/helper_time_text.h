// The time text the screens show for a count of seconds.
#pragma once

#include <string>

namespace CxHelper {

/// Below one hour "m:ss" (75 gives "1:15"); from one hour on "h:mm:ss" (3600 gives "1:00:00").
std::string getTimeString(unsigned seconds);

}  // namespace CxHelper
