// The human player.
#include "game/match/maho_player.h"

// Holds a seat's identity and answers every decision call neutrally: an empty box, no swap, no
// declaration. Construction runs clear, so the seat is -1 until setup is called.
CxMahoPlayer::CxMahoPlayer() { CxMahoPlayer::clear(); }

CxMahoPlayer* CxMahoPlayer::create() { return eng::createAutoreleased<CxMahoPlayer>(); }

bool CxMahoPlayer::init() { return true; }

bool CxMahoPlayer::hasAi() const { return false; }

void CxMahoPlayer::clear() {
    seat_ = -1;
    name_.clear();
    iconName_ = "gu_human00.png";
    color_ = ccx::Color3B();
}

CxMahoBox CxMahoPlayer::selectHand(const CxMahoKomaList&, int) { return CxMahoBox(); }

// posOut is left unwritten, so its value means nothing after a false answer.
bool CxMahoPlayer::thinkSwap(const CxMahoBox&, const CxMahoKoma&, CxMahoPos*) { return false; }

int CxMahoPlayer::thinkDeclare(const CxMahoBox&, const CxMahoGameInfo&) { return kDeclareNone; }

void CxMahoPlayer::setup(int32_t seat, const std::string& name) {
    seat_ = seat;
    name_ = name;
    // Other seats keep their present avatar and colour; CxMahoPlayerAi::setup assigns its own
    // afterwards.
    if (seat == 0) {
        iconName_ = "gu_human00.png";
        // 65 % of the way towards the stretched form: weight 0.65 x 255, truncated.
        color_ = ccx::getAlphaBlendColor3B(165, kHouseColor, ccx::getChromaColor3B(kHouseColor));
    }
}
