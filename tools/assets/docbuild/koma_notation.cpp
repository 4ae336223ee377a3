// Koma notation: one letter for the tribe, one for the vocation, the shown grade.
#include "tools/assets/docbuild/koma_notation.h"

namespace assets {

namespace {
// Converts koma to and from three characters. A letter's position in these strings is the stored
// tribe or vocation number, so both directions depend on their order.
constexpr std::string_view kTribes = "GRPYC";
constexpr std::string_view kVocations = "gwmf";
}  // namespace

std::optional<CxMahoKoma> parseKoma(std::string_view text) {
    if (text.size() != 3) return std::nullopt;
    const size_t tribe = kTribes.find(text[0]);
    const size_t vocation = kVocations.find(text[1]);
    if (tribe == std::string_view::npos || vocation == std::string_view::npos) return std::nullopt;
    if (text[2] < '1' || text[2] > '9') return std::nullopt;
    // Grades are stored from zero: "Rw7" becomes tribe 1, vocation 1, grade 6.
    return CxMahoKoma(static_cast<uint8_t>(tribe), static_cast<uint8_t>(vocation),
                      static_cast<uint8_t>(text[2] - '1'));
}

std::string komaNotation(const CxMahoKoma& koma) {
    // Checked first because the fields index the letter strings.
    if (!koma.isCorrect()) return "?";
    return {kTribes[koma.tribe], kVocations[koma.vocation], static_cast<char>('1' + koma.grade)};
}

}  // namespace assets
