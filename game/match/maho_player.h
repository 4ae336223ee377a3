// A seat's player: the human (neutral replies; its moves come from the screen) and the base of
// the computer player.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "framework/app/color/color.h"
#include "game/match/maho_box.h"
#include "game/match/maho_koma.h"

class CxMahoGameInfo;

/// The human player of seat 0, and through its virtual operations the interface of every player.
class CxMahoPlayer : public eng::Ref {
public:
    /// What `thinkDeclare` answers.
    enum Declare : int { kDeclareNone = 0, kDeclareEuphoria = 1, kDeclareClausa = 2 };
    /// The house colour the human's name plate is derived from.
    static constexpr ccx::Color3B kHouseColor{140, 0, 80};

    /// A cleared player, marked for automatic release.
    static CxMahoPlayer* create();
    /// Prefer `create()`; constructing directly leaves the reference with the caller.
    CxMahoPlayer();
    bool init();

    virtual bool hasAi() const;
    /// Seat -1, no name, the human avatar, black.
    virtual void clear();
    /// The box the seat would like to be dealt; the human's is empty (dealt from the top).
    virtual CxMahoBox selectHand(const CxMahoKomaList& stock, int count);
    /// Whether to put the taken koma into the box, and where; the human answers no.
    virtual bool thinkSwap(const CxMahoBox& box, const CxMahoKoma& taken, CxMahoPos* posOut);
    /// Whether to declare (0 none, 1 euphoria, 2 clausa); the human answers 0.
    virtual int thinkDeclare(const CxMahoBox& box, const CxMahoGameInfo& game);

    /// Stores the seat and the display name; seat 0 also gets the human avatar and plate colour.
    void setup(int32_t seat, const std::string& name);

    int32_t getSeat() const { return seat_; }
    const std::string& getName() const { return name_; }
    const std::string& getIconName() const { return iconName_; }
    const ccx::Color3B& getColor() const { return color_; }

protected:
    int32_t seat_ = -1;
    std::string name_;
    std::string iconName_;
    ccx::Color3B color_;
};
