// Enclosing nodes that may take over a touch.
#include "engine/ui/touch_interceptor.h"

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace eng {

bool forwardTouchToInterceptor(Node* holder, TouchPhase phase, Touch* touch) {
    for (Node* p = holder ? holder->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* interceptor = dynamic_cast<TouchInterceptor*>(p)) {
            RefPtr<Node> keep(p);  // the interceptor's callbacks may remove it
            return interceptor->interceptTouch(phase, holder, touch);
        }
    }
    return false;
}

}  // namespace eng
