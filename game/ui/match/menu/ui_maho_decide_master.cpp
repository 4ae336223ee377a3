// The master draw: plates, the hopping icon and the two callbacks.
#include "game/ui/match/menu/ui_maho_decide_master.h"

#include <algorithm>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/screen/screen_utils.h"
#include "game/match/maho_random.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/menu/ui_maho_speed.h"
#include "game/ui/match/player/ui_maho_player.h"

namespace {

// Seat 0 below the centre, 1 left, 2 above, 3 right.
const eng::Vec2 kSeatOffsets[4] = {{0, -200}, {-200, 0}, {0, 200}, {200, 0}};

eng::Vec2 activeCentre() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY());
}

}  // namespace

CxUiMahoDecideMaster* CxUiMahoDecideMaster::create() {
    return eng::createAutoreleased<CxUiMahoDecideMaster>();
}

bool CxUiMahoDecideMaster::init() {
    return eng::Layer::init();
}

// Seats wrap round, so seat 5 gives the offset of seat 1, whereas `getPlate` answers null from 4
// up.
eng::Vec2 CxUiMahoDecideMaster::getSeatOffset(unsigned seat) {
    return kSeatOffsets[seat % 4];
}

// Hops run on the icon, the two callbacks on the layer itself, so a missing icon image costs the
// hops and their sounds but the match still moves on. With no game neither callback is ever
// called.
void CxUiMahoDecideMaster::show(const CxMahoGame* game, std::function<void()> onShown,
                                std::function<void()> onFinished) {
    if (!game) return;
    const eng::Vec2 centre = activeCentre();
    // `plates_` and `kSeatOffsets` both have four entries, so more players than that must not
    // reach the loop.
    const unsigned players = std::min(game->getPlayerCount(), 4u);
    for (unsigned j = 0; j < players; ++j) {
        CxUiMahoPlayer* plate = CxUiMahoPlayer::create();
        plate->setPosition(centre + kSeatOffsets[j]);
        plate->setScale(kPlateScale);
        plate->setup(game->getPlayer(j));
        addChild(plate, kZPlate);
        plates_[j] = plate;
    }

    const float t = CxUiMahoSpeed::pick(2.0f, 0.6f);
    icon_ = eng::Sprite::createWithSpriteFrameName(kMasterIcon);
    if (icon_) {
        // Waiting in the middle for its first hop.
        icon_->setPosition(centre);
        addChild(icon_, kZIcon);
    }
    const int r = static_cast<int>(CxMahoRandom::next() % 10);
    // The last hop must see counter = master. With master 2 and r = 4 the counter starts at 35 and
    // there are 34 hops; 33 decrements come before the last one, which reads 35 - 33 = 2. Changing
    // 29 or 30 alone would land the icon on a wrong seat.
    counter_ = static_cast<int>(game->getMaster()) + r + 29;
    hops_ = r + 30;
    // For master 2, r = 4 and t = 2 s this is 2 / 35, about 0.057 s, and the 34 hops take about
    // 1.94 s.
    interval_ = t / static_cast<float>(counter_);
    if (icon_) {
        std::vector<eng::FiniteTimeAction*> steps;
        for (int i = 0; i < hops_; ++i) {
            steps.push_back(eng::DelayTime::create(interval_));
            steps.push_back(eng::CallFunc::create([this] { hop(); }));
        }
        icon_->runAction(eng::Sequence::create(steps));
    }

    auto finish = eng::CallFunc::create([this, onFinished = std::move(onFinished)] {
        // The callback may build the next stage at once; this layer is gone by then.
        const eng::RefPtr<CxUiMahoDecideMaster> self(this);
        // Removing the layer can destroy the running action and with it this lambda and its
        // captures, so the callback is copied to the stack first, just as `self` keeps the layer
        // alive until the end.
        const std::function<void()> done = onFinished;
        removeFromParent();
        if (done) done();
    });
    // `onShown` comes at t and `finish` at 2t, which leaves the icon standing on the master's seat
    // for about t.
    runAction(eng::Sequence::create(eng::DelayTime::create(t),
                                    eng::CallFunc::create([onShown = std::move(onShown)] {
                                        if (onShown) onShown();
                                    }),
                                    eng::DelayTime::create(t), finish));
}

// Scheduled only when the icon exists, so it uses `icon_` without a test.
void CxUiMahoDecideMaster::hop() {
    // Counting down through the seats 3, 2, 1, 0: the last hop, at counter = master, lands there.
    const unsigned seat = static_cast<unsigned>(counter_ % 4);
    icon_->setPosition(activeCentre() + kSeatOffsets[seat] - eng::Vec2(0, kIconDrop));
    --counter_;
    ccx::CCxAudioManager::ref()->playEffect(kHopSound);
}
