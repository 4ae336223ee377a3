// Touches.
#include "engine/scene/touch.h"

namespace eng {

// A beginning touch takes its own location as previous, giving zero delta.
void Touch::setTouchInfo(int id, const Vec2& location, bool begin) {
    id_ = id;
    previous_ = begin ? location : location_;
    location_ = location;
    if (begin) start_ = location;
}

}  // namespace eng
