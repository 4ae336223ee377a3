// One sequence of instant and timed steps; the remove step is left out when the node stays.
#include "framework/ui/fade_show_hide.h"

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"

namespace ccx {

eng::FiniteTimeAction* createActionFadeShowHide(float delay, float fadeIn, float hold, float fadeOut,
                                                bool removeAtEnd) {
    return eng::Sequence::create(
        eng::Hide::create(), eng::FadeTo::create(0, 0), eng::DelayTime::create(delay), eng::Show::create(),
        eng::FadeTo::create(fadeIn, 255), eng::DelayTime::create(hold), eng::FadeTo::create(fadeOut, 0),
        removeAtEnd ? eng::RemoveSelf::create() : nullptr);
}

}  // namespace ccx
