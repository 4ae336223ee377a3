// Enclosing nodes that may take over a touch held by something inside them (a scroll view taking a drag).
#pragma once

#include "engine/scene/touch.h"

namespace eng {

class Node;

/// Implemented by containers that watch the touches of what they hold. A widget or a menu that
/// claimed a touch reports every phase of it to the nearest interceptor among its ancestors; a
/// scroll view uses that to scroll when a drag begins on a button in its content.
class TouchInterceptor {
  public:
    virtual ~TouchInterceptor() = default;
    /// One phase of a touch that `holder` (a descendant) claimed. Returns true when the
    /// interceptor has taken the touch over: the holder then drops its press (nothing fires when
    /// the touch ends) and goes on reporting the remaining phases.
    virtual bool interceptTouch(TouchPhase phase, Node* holder, Touch* touch) = 0;
};

/// Reports a phase to the nearest interceptor above `holder`; true when it has taken the touch.
bool forwardTouchToInterceptor(Node* holder, TouchPhase phase, Touch* touch);

}  // namespace eng
