// The effects' one shared colour and the knocks of single koma.
#include "game/ui/match/fx/helper_fx.h"

#include "engine/base/random.h"
#include "framework/app/audio/audio_manager.h"
#include "game/match/maho_random.h"
#include "game/ui/match/fx/helper_fx_files.h"

eng::Color3B CxHelperFx::s_roomBackColor = eng::Color3B::WHITE;

namespace {

// One of three knocks, drawn from the game's 48-bit source as the board's other draws are.
const char* drawKnock(const char* const (&sounds)[3]) {
    return sounds[CxMahoRandom::next() % 3];
}

}  // namespace

const char* CxHelperFx::playSoundOfOneKomaTurn() {
    const char* sound = drawKnock(CxHelperFxFiles::kKomaTurnSounds);
    ccx::CCxAudioManager::ref()->playEffect(sound, false, 1.0f);
    return sound;
}

const char* CxHelperFx::playSoundOfOneKomaAll() {
    const char* sound = drawKnock(CxHelperFxFiles::kKomaAllSounds);
    // The deal's knocks vary in loudness so that the rattle of 36 does not drone.
    ccx::CCxAudioManager::ref()->playEffect(sound, false, 0.25f + 0.25f * eng::rand_0_1());
    return sound;
}
