// Boxes written as text for tests: "Gg8 Rw1 Pm6 / ..." (tribe letter, vocation letter, shown grade).
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "game/match/maho_box.h"

namespace testing_maho {

/// A koma from "Gg8": tribe G R P Y C, vocation g w m f, shown grade 1..9.
inline CxMahoKoma koma(const std::string& text) {
    static const std::string kTribes = "GRPYC";
    static const std::string kVocations = "gwmf";
    return CxMahoKoma(static_cast<uint8_t>(kTribes.find(text[0])), static_cast<uint8_t>(kVocations.find(text[1])),
                      static_cast<uint8_t>(text[2] - '1'));
}

/// A box from nine koma texts row by row; "/" between rows is allowed for readability.
inline CxMahoBox box(const std::string& text) {
    CxMahoBox result;
    std::istringstream words(text);
    std::string word;
    int cell = 0;
    while (words >> word) {
        if (word == "/") continue;
        result.cells[cell++] = koma(word);
    }
    return result;
}

}  // namespace testing_maho
