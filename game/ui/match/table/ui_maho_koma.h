// One koma drawn from the ui_game frames: its face (or the room's rear), side, shine and hollow,
// and the tilt about the horizontal axis that fakes a 3D flip.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "game/match/maho_koma.h"

namespace eng {
class Sprite;
}  // namespace eng

/// A koma view. Its content size is the face's (120 x 120); every sprite is anchored at its lower
/// left corner except the vocation and grade marks, which are centred on their places. Colour
/// cascades from the koma to the face and from the face to its sprites, so a tint of the koma (a
/// disabled item) reaches every mark. Face down (tribe 255) it shows the rear of its room.
class CxUiMahoKoma : public eng::Node {
  public:
    /// Z orders of the koma's children.
    enum Z : int { kZSide = 1, kZFace = 2, kZHollow = 3, kZShine = 4 };
    /// Z orders inside the face node.
    enum FaceZ : int { kZInner = 1, kZVocation = 2, kZBase = 3, kZGrade = 4 };
    /// The tag of the flip (`runActionOfFace`): a new flip replaces a running one.
    static constexpr int kFaceActionTag = 0x4B4F4D41;
    /// Where the vocation and the grade marks sit on the face.
    static constexpr float kVocationX = 60, kVocationY = 50;
    static constexpr float kGradeX = 22, kGradeY = 24;
    /// The side's colour at rest.
    static constexpr eng::Color3B kSideColor{232, 232, 232};

    /// A koma of the room (`roomId` picks the rear image) showing `koma`; the empty koma shows the
    /// rear. Only the face is drawn: the side, shine and hollow are added by their own calls.
    static CxUiMahoKoma* create(const CxMahoKoma& koma, uint32_t roomId);
    using eng::Node::init;
    bool init(const CxMahoKoma& koma, uint32_t roomId);

    /// Draws the face of `koma` in place of the old one. Nothing is drawn for a tribe outside 0..4
    /// and 255 or a vocation outside 0..3 and 255 (the koma then has no face and size 0).
    void addFace(const CxMahoKoma& koma);
    /// Forgets the koma (tribe and grade 255, no face shown) and removes the face node.
    void clearKoma();
    /// "koma_side_base.png" in grey 232 at the side position, z 1 (replacing the old one).
    void addSide();
    /// "koma_shine.png", transparent, z 4 (replacing the old one).
    void addShine();
    /// "koma_hollow.png", transparent, z 3, only when a face is shown (replacing the old one).
    void addHollow();
    /// Cascading opacity on or off for the koma, its face and every sprite.
    void setChildrenOpacityEnabled(bool enabled);

    void setBoxPosition(const CxMahoPos& pos) { boxPosition_ = pos; }
    const CxMahoPos& getBoxPosition() const { return boxPosition_; }
    /// Where the side sprite sits; (0, 8) by default. Moves a side already added.
    void setSidePosition(const eng::Vec2& pos);
    const eng::Vec2& getSidePosition() const { return sidePosition_; }

    /// Tilts the koma about its horizontal axis: `degrees` 90 lies flat and face up, 0 and 270
    /// stand edge on; between 90 and 180 the face turns through its shine.
    void setRotateAxisX(float degrees);
    /// After `delay`: tilt to a0 at once, then from a0 to a1 over t1, then from a1 to a2 over t2.
    void runActionOfFace(float delay, float a0, float t1, float a1, float t2, float a2);

    /// The flight of a koma item (a deal, a take or a discard): see the class's source for the
    /// legs. `from` and `to` are points of the item's parent; h1 and h2 the heights of the two
    /// hops (negative dips). `open`: the box shows faces; `toDiscard`: the koma leaves the box.
    static void runActionOfDeal(eng::Node* item, float delay, float duration, bool open, bool toDiscard,
                                const eng::Vec2& from, float height1, const eng::Vec2& to, float height2);

    /// The colour of a tribe: green (67, 236, 0), red (255, 0, 114), purple (200, 9, 255),
    /// yellow (248, 204, 0), cyan (0, 223, 255); black for any other value.
    static eng::Color3B getTribeColor(int tribe);
    /// The frame names of a koma's marks ("" when the field has no such mark).
    static std::string getInnerImageName(int tribe);
    static std::string getBaseImageName(int tribe);
    static std::string getVocationImageName(int vocation);
    static std::string getGradeImageName(int grade);
    /// The rear of a room ("koma_rear_base_" + rear key + ".png"), "" for an unknown room.
    static std::string getRearImageName(uint32_t roomId);

    uint8_t getTribe() const { return tribe_; }
    uint8_t getGrade() const { return grade_; }
    uint32_t getRoomId() const { return roomId_; }
    void setRoomId(uint32_t roomId) { roomId_ = roomId; }
    bool isFaceShown() const { return faceShown_; }

    eng::Node* getFace() const { return face_; }
    eng::Sprite* getInner() const { return inner_; }
    eng::Sprite* getBase() const { return base_; }
    eng::Sprite* getVocation() const { return vocation_; }
    eng::Sprite* getGradeSprite() const { return gradeSprite_; }
    /// The rear sprite of a face-down koma.
    eng::Sprite* getRear() const { return rear_; }
    eng::Sprite* getSide() const { return side_; }
    eng::Sprite* getShine() const { return shine_; }
    eng::Sprite* getHollow() const { return hollow_; }

  private:
    /// Removes a child sprite held in `slot` and empties the slot.
    void removeSprite(eng::Sprite*& slot);

    uint8_t tribe_ = CxMahoKoma::kNone;
    uint8_t grade_ = CxMahoKoma::kNone;
    CxMahoPos boxPosition_;
    eng::Vec2 sidePosition_{0, 8};
    uint32_t roomId_ = static_cast<uint32_t>(-1);
    bool faceShown_ = false;
    bool childrenOpacity_ = false;
    // Children (owned by the node tree; the pointers only find them again).
    eng::Node* face_ = nullptr;
    eng::Sprite* inner_ = nullptr;
    eng::Sprite* base_ = nullptr;
    eng::Sprite* vocation_ = nullptr;
    eng::Sprite* gradeSprite_ = nullptr;
    eng::Sprite* rear_ = nullptr;
    eng::Sprite* side_ = nullptr;
    eng::Sprite* shine_ = nullptr;
    eng::Sprite* hollow_ = nullptr;
};
