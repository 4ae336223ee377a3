// The detection result for one box: line counters and the pattern-hand flags.
#pragma once

#include <cstdint>

/// Hand ids (0 is no hand); the values are stable, kept in save files and records.
enum CxMahoHandId : int {
    kHandInvalid = 0,
    kHandGuild1 = 1, kHandRural1, kHandComit1, kHandGuild2, kHandRural2, kHandComit2,
    kHandGuild3, kHandRural3, kHandComit3, kHandGuild4, kHandRural4, kHandComit4,
    kHandPolis1 = 13, kHandCouncil1, kHandLineage1, kHandPolis2, kHandCouncil2, kHandLineage2,
    kHandPolis3, kHandCouncil3, kHandLineage3, kHandPolis4,
    kHandHisto = 23, kHandNation, kHandSocial, kHandUtopia, kHandDemos, kHandMegaPolis, kHandCongress,
    kHandFederal = 30, kHandTriskele, kHandCorridor, kHandConquest, kHandEnclave, kHandCapital,
    kHandMonarch, kHandCrusade, kHandFeudal, kHandVolvo, kHandMagicSquare, kHandRevolt, kHandRuin,
    kHandMareNostrum, kHandEmpire, kHandProvince, kHandTrium, kHandAlba, kHandColosseum, kHandQivAge,
    kHandCount = 50
};

/// Six line counters over the rows and columns, then one flag per pattern hand.
struct CxMahoHand {
    uint8_t vocationLines;
    uint8_t tribeLines;
    uint8_t gradeLines;
    uint8_t tribeVocationLines;
    uint8_t tribeGradeLines;
    uint8_t vocationGradeLines;
    uint8_t histo;
    uint8_t nation;
    uint8_t social;
    uint8_t utopia;
    uint8_t demos;
    uint8_t megaPolis;
    uint8_t congress;
    uint8_t federal;
    uint8_t triskele;
    uint8_t corridor;
    uint8_t conquest;
    uint8_t enclave;
    uint8_t capital;
    uint8_t monarch;
    uint8_t crusade;
    uint8_t feudal;
    uint8_t work;  // working byte of the detection
    uint8_t volvo;
    uint8_t magicSquare;
    uint8_t revolt;
    uint8_t ruin;
    uint8_t alba;
    uint8_t colosseum;
    uint8_t mareNostrum;
    uint8_t province;
    uint8_t trium;
    uint8_t empire;
    uint8_t qivAge;

    CxMahoHand() { clear(); }
    void clear();
};
static_assert(sizeof(CxMahoHand) == 34);
