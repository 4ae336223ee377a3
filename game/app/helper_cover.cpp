// The input cover.
#include "game/app/helper_cover.h"

#include "engine/core/ref.h"
#include "framework/ui/touchable_view.h"

namespace CxHelper {

// Builds a view that blocks input until its own one-shot timer runs the callback and takes it
// down.
ccx::CCxTouchableView* createCover(float delay, std::function<void()> callback) {
    ccx::CCxTouchableView* cover = ccx::CCxTouchableView::create();
    if (!cover) return nullptr;
    cover->setBlockKeys(true);
    cover->setTouchListener(true);
    cover->scheduleOnce(
        [cover, callback = std::move(callback)](float) {
            // Holds the view to the end of the step, even if the callback already removes it from
            // its parent.
            eng::RefPtr<ccx::CCxTouchableView> keep(cover);
            if (callback) callback();
            cover->removeFromParent();
        },
        delay, "cover_callback");
    return cover;
}

}  // namespace CxHelper
