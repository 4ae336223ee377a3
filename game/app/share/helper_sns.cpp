// The messages of a round and a game, the share picture and the hand-over to the bridge.
#include "game/app/share/helper_sns.h"

#include <vector>

#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/share/share_picture.h"
#include "framework/app/share/sns_kind.h"
#include "framework/app/text/string_resource.h"
#include "framework/app/text/text_format.h"
#include "game/match/maho_hand_analyst.h"
#include "game/progress/maho_game.h"
#include "platform/common/platform_access.h"

namespace {

// The notice the platform reported during the share under way.
struct Notice {
    // Until a report sets this, `sendMsg` leaves the notice fields of its Result empty.
    bool reported = false;
    std::string key;
    std::string path;
};

// One notice for the whole process, made on first use. `sendMsg` and `reportShare` both reach it
// through this reference, because the platform call between them has no access to the Result being
// filled in.
Notice& pendingNotice() {
    static Notice notice;
    return notice;
}

// The band from `below` under to `above` over the active centre, across the whole width.
eng::Rect bandAroundActiveCentre(float below, float above) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    // The rectangle starts at its lower edge and grows upwards. With the active centre at y = 600,
    // the award's 330 below and 450 above give a band that starts at 270 and is 780 high, so it
    // ends at 1050.
    return eng::Rect(0, screen->getActiveCenterY() - below, screen->getActiveWidth(), below + above);
}

// The picture of a band when the kind carries one, saved; its path or "".
std::string pictureFor(const std::string& kind, const eng::Rect& band) {
    // Leaving here means that a text-only kind neither captures the scene nor writes a file.
    if (!ccx::isSnsKindWithPicture(kind)) return std::string();
    // A failed capture needs no check of its own: `saveCapture` turns a null image into "", and
    // the share goes on with its text alone.
    return CxHelperSns::saveCapture(CxHelperSns::getCapture(band));
}

}  // namespace

std::string CxHelperSns::Result::getNoticeText() const {
    if (noticeKey.empty()) return std::string();
    std::string text = ccx::CCxGetStr(noticeKey);
    static const std::string kPlaceholder = "{path}";
    // The search goes on behind the inserted path, not at its start. A path that itself contains
    // "{path}" is therefore not expanded again, which would otherwise keep the loop running for
    // ever.
    for (size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + noticePath.size())) {
        text.replace(at, kPlaceholder.size(), noticePath);
    }
    return text;
}

std::string CxHelperSns::getRoundResultText(const CxMahoGame& game) {
    // The round is the precondition for everything below. "" is the answer without one, and
    // `getMessage` keeps that empty as well.
    const CxMahoGameRound* round = game.getRound();
    if (!round) return std::string();
    const CxMahoGameRound::PlayerResult& result = round->getResult().players[0];
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    // A local copy, so sorting for the message leaves the order of the round's own list alone.
    std::vector<int> hands = round->getHandList(0);
    analyst->sortHandList(hands);

    // For a total of 5200, one hand "A" worth 300 and a koma score of 50, the text is "SCORE
    // 5200", a new line, "A300," and the koma caption with 50, then a new line and the room name.
    // A win adds "Win" to the name without a space.
    std::string text = "SCORE " + ccx::itoStr(result.totalScore) + "\n";
    for (int id : hands) {
        const CxMahoHandAnalyst::HandDesc desc = analyst->getHandDescWithId(id);
        if (desc.score == 0) continue;  // no hand, or one the table does not know
        text += desc.name + ccx::itoStr(desc.score) + ",";
    }
    text += ccx::CCxGetStr("txt_koma") + ccx::itoStr(result.komaScore) + "\n";
    text += game.getRoomName();
    if (result.isWinner) text += "Win";
    return text;
}

std::string CxHelperSns::getAwardText(const CxMahoGame& game) {
    const CxMahoGame::Record::Seat& seat = game.getRecord().seats[0];
    return game.getRoomName() + " Rank " + ccx::itoStr(seat.place) + ". " + ccx::itoStr(seat.score) + "opes.";
}

eng::Rect CxHelperSns::getRoundBand() {
    return bandAroundActiveCentre(480, 480);
}

eng::Rect CxHelperSns::getAwardBand() {
    return bandAroundActiveCentre(330, 450);
}

eng::Image* CxHelperSns::getRoundPicture() {
    return getCapture(getRoundBand());
}

eng::Image* CxHelperSns::getAwardPicture() {
    return getCapture(getAwardBand());
}

eng::Image* CxHelperSns::getCapture(const eng::Rect& rect) {
    return ccx::CCxSharePicture::captureBand(eng::Director::getInstance()->getRunningScene(), rect);
}

std::string CxHelperSns::saveCapture(const eng::Image* image) {
    if (!image) return std::string();
    return ccx::CCxSharePicture::save(image, ccx::CCxPlatformAccess::ref()->getExternalCacheDir());
}

std::string CxHelperSns::getMessage(const std::string& text) {
    if (text.empty()) return std::string();
    return ccx::CCxGetStr("sns_tag") + "\n" + text + "\n" + ccx::CCxGetStr("market_url_and");
}

CxHelperSns::Result CxHelperSns::sendMsg(const std::string& kind, const std::string& text,
                                         const std::string& imagePath, const eng::Image* image) {
    Result result;
    // Message and path are filled in before the bridge is looked for, so a caller without a bridge
    // still gets both, with `sent` left false.
    result.message = getMessage(text);
    result.imagePath = imagePath;
    ccx::CCxPlatformAccess* access = ccx::CCxPlatformAccess::ref();
    if (!access->hasBridge()) return result;
    Notice& notice = pendingNotice();
    // Cleared before sending, so a report that came in outside a share cannot end up in this
    // Result.
    notice = Notice();
    // The platform gets the path; the picture in memory is not handed on.
    access->sendSnsMsg(kind, result.message, imagePath, image);
    // This records that the bridge was called, not that the player finished sharing.
    result.sent = true;
    // Only a report made while `sendSnsMsg` was running is picked up here, so the platform side
    // has to call `reportShare` before that call returns.
    if (notice.reported) {
        result.noticeKey = notice.key;
        result.noticePath = notice.path;
    }
    notice = Notice();
    return result;
}

CxHelperSns::Result CxHelperSns::sendMsgOnRoundResult(const std::string& kind, const CxMahoGame& game) {
    // This check comes before the picture is made, so nothing is captured or saved without a
    // round.
    if (!game.getRound()) return Result();
    const std::string text = getRoundResultText(game);
    return sendMsg(kind, text, pictureFor(kind, getRoundBand()), nullptr);
}

CxHelperSns::Result CxHelperSns::sendMsgOnAward(const std::string& kind, const CxMahoGame& game) {
    const std::string text = getAwardText(game);
    return sendMsg(kind, text, pictureFor(kind, getAwardBand()), nullptr);
}

void CxHelperSns::reportShare(const std::string& noticeKey, const std::string& path) {
    // There is room for one notice: a second report during the same share replaces the first.
    Notice& notice = pendingNotice();
    notice.reported = true;
    notice.key = noticeKey;
    notice.path = path;
}
