// The pictures of the documents, as their text sources list them: hand examples checked against
// the hand analysis, and boxes and rows of koma for the rule pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/maho_koma.h"

namespace assets {

/// One picture: a box of nine koma (a hand's example, or a box for the rules) or a row of koma.
struct PicturePlan {
    std::string frame;             ///< its frame in the documents' sheet ("doc_hand_guild1.png")
    std::string origin;            ///< "file:line", for messages
    std::vector<CxMahoKoma> koma;  ///< nine in cell order for a box; one or more for a row
    bool box = true;
    uint16_t marked = 0x1FF;   ///< bit i: cell i drawn at full strength; the others are faded
    int handId = -1;           ///< the hand a hand example shows; -1 for other pictures
    std::vector<int> alsoIds;  ///< further hands the example holds on purpose
};

/// Reads hand examples: "KEY KOMA x 9 [mark CELLS] [also KEY...]" a line, '#' starting a comment,
/// "|" allowed between the rows. KEY is a hand's key of the hand table ("guild1"), a koma is
/// written as parseKoma reads it, CELLS are cell digits 0..8 ("mark 012"). The frame of a hand
/// is "doc_hand_" + KEY + ".png". False with "file:line: reason" in error for a line that cannot
/// be read.
bool readHandExamples(const std::string& path, std::vector<PicturePlan>& out, std::string& error);

/// Reads the other pictures: "box NAME KOMA x 9 [mark CELLS]" or "row NAME KOMA..." a line; the
/// frame is NAME + ".png", and NAME starts with "doc_".
bool readKomaPictures(const std::string& path, std::vector<PicturePlan>& out, std::string& error);

/// What is wrong with the pictures: a koma given twice in one picture, a frame named twice, a
/// hand example whose box does not hold exactly its hand (and the hands it allows), naming the
/// hands it does hold; with requireEveryHand, every hand of the table but "no hand" that has no
/// example. Empty when all is well.
std::vector<std::string> checkPictures(const std::vector<PicturePlan>& plans, bool requireEveryHand);

}  // namespace assets
