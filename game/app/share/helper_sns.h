// Sharing a result: the message of a round or a game, the band of the screen as a picture, the bridge.
#pragma once

#include <string>

#include "engine/base/geometry.h"

class CxMahoGame;

namespace eng {
class Image;
}

/// Turns the game's state into a short message and a picture of the screen and hands both to the
/// platform (`sendSnsMsg`), whose sharing dialog takes over. Everything happens inside the call,
/// on the main thread, so a screen may change itself for the picture and change back right after.
/// Holds no state of its own beyond the notice a platform reports during a share.
class CxHelperSns {
  public:
    /// What a share did.
    struct Result {
        /// A bridge took the share (false without a bridge, or with nothing to share).
        bool sent = false;
        /// The message handed to the platform.
        std::string message;
        /// The saved share picture, "" when none was made or saved.
        std::string imagePath;
        /// A text key the platform gave for the player (the desktop: where the picture went, or
        /// that it could not be saved), "" when the platform shows its own dialog instead.
        std::string noticeKey;
        /// The path for "{path}" in that text.
        std::string noticePath;

        /// The notice as the player reads it: the text of `noticeKey` with "{path}" replaced;
        /// "" without a notice. For a pop label on the screen that shared.
        std::string getNoticeText() const;
    };

    /// Shares the current round of the game for seat 0: its total, its scoring hands and koma
    /// score, the room and whether seat 0 won, with the band from 480 below to 480 above the
    /// active centre when the kind carries a picture. Nothing is sent without a round.
    static Result sendMsgOnRoundResult(const std::string& kind, const CxMahoGame& game);
    /// Shares seat 0's final place and opes in the game, with the band from 330 below to 450
    /// above the active centre when the kind carries a picture.
    static Result sendMsgOnAward(const std::string& kind, const CxMahoGame& game);

    /// The round message: "SCORE " total "\n", each scoring hand as name and score and ",", the
    /// koma caption and score, "\n", the room's name and "Win" when seat 0 won. "" without a round.
    static std::string getRoundResultText(const CxMahoGame& game);
    /// The award message: room name " Rank " place ". " opes "opes.".
    static std::string getAwardText(const CxMahoGame& game);

    /// The bands of the window that the two pictures show (design units, y up).
    static eng::Rect getRoundBand();
    static eng::Rect getAwardBand();
    /// The share picture of the running scene as it is now, for the round or the award: the
    /// band scaled to 480 units wide. Autoreleased; none without a running scene or renderer.
    static eng::Image* getRoundPicture();
    static eng::Image* getAwardPicture();

    /// The given band of the running scene, scaled to 480 units wide (aspect kept); a band
    /// reaching past the window is cut to it. Autoreleased; none when nothing can be captured.
    static eng::Image* getCapture(const eng::Rect& rect);
    /// Saves the picture as "tarnwick_solvenir_ss.png" in the platform's external cache folder,
    /// atomically; its full path, or "" when there is no image or folder or saving failed.
    static std::string saveCapture(const eng::Image* image);
    /// Wraps a non-empty text between the "sns_tag" line and the "market_url_and" line (an empty
    /// text stays empty) and hands it to the bridge with the picture's path.
    static Result sendMsg(const std::string& kind, const std::string& text, const std::string& imagePath,
                          const eng::Image* image);
    /// The message for a text, as `sendMsg` sends it.
    static std::string getMessage(const std::string& text);

    /// For the platform side: a notice for the player about the share that is being sent (a
    /// text key, and the path its "{path}" stands for). It lands in the running share's Result.
    static void reportShare(const std::string& noticeKey, const std::string& path);
};
