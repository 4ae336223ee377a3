// One tumbling koma of the shuffle: a face-down koma with its side, two cast shadows and a shine.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/ui/match/shuffle/b2_body_sprite.h"
#include "game/ui/match/shuffle/skew_sprite.h"

class CxUiB2WorldLayer;

/// A koma body (a 0.6 m square with its corners cut) shown by its rear picture at half size. Its
/// side, drawn a little below it, and its two shadows are siblings in the world layer beneath
/// every koma; the shine is its own child.
class CxB2Koma : public CxUiB2BodySprite {
  public:
    /// An autoreleased koma with no body yet.
    static CxB2Koma* create();

    /// Builds the body at (x, y) metres turned by `angle` degrees with a random speed and spin,
    /// shows the frame `image`, binds the body, and adds the koma at z 3, its side at z 2 and its
    /// shadows at z 1 to the layer. False without a layer or when the koma was set up already.
    virtual bool setup(CxUiB2WorldLayer* layer, const std::string& image, float x, float y, float angle);

    /// Follows the body, then lays the side and the shadows under the koma and turns and fades
    /// the shine with the koma's angle.
    void updateTransformByBody() override;

    eng::Sprite* getSide() const { return side_.get(); }
    CxUiSkewSprite* getShadowA() const { return shadowA_.get(); }
    CxUiSkewSprite* getShadowB() const { return shadowB_.get(); }
    eng::Sprite* getShine() const { return shine_.get(); }

    /// Koma are made by `create()`.
    CxB2Koma() = default;

  private:
    eng::RefPtr<eng::Sprite> side_;
    eng::RefPtr<CxUiSkewSprite> shadowA_;
    eng::RefPtr<CxUiSkewSprite> shadowB_;
    eng::RefPtr<eng::Sprite> shine_;
};
