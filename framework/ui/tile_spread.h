// An endlessly scrolling background of one tile repeated over the screen.
#pragma once

#include <string>
#include <string_view>

#include "engine/sprite/sprite_batch_node.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace ccx {

/// Covers the visible area with copies of one tile (an image file or a sprite frame), and with a
/// speed moves them along a direction; a tile that leaves the area jumps back by the spread's
/// size, so the pattern scrolls without end. Tiles carry the tag column + row x 1000 + 1000000.
class CCxTileSpread : public eng::SpriteBatchNode {
  public:
    /// Tiles from the image file.
    static CCxTileSpread* createWithSprite(std::string_view imageFile, float speed, float angleDegrees);
    /// Tiles from a frame of the sprite-frame cache; the batch uses the texture file.
    static CCxTileSpread* createWithSpriteFrame(std::string_view textureFile, std::string_view frameName,
                                                float speed, float angleDegrees);

    using eng::SpriteBatchNode::init;
    /// A batch of `file`; `speed` in units a second (0: static) along `angle` (degrees,
    /// counter-clockwise from the x axis).
    virtual bool init(std::string_view file, float speed, float angle, bool useFrame);
    /// Removes every tile and lays the spread out again over the visible size.
    virtual void makeTileSpread();
    /// One tile sprite (from the frame in frame mode, from the file otherwise).
    virtual eng::Sprite* createSprite();
    virtual int getSpriteTag(int column, int row) const;
    /// (column, row) of a tile tag.
    virtual eng::Vec2 getTilePos(int tag) const;
    /// The child with the tag, or a new tile with that tag at the position.
    virtual eng::Node* makeTile(int tag, const eng::Vec2& position);
    virtual void moveSprite(eng::Node* node, float dt);
    /// 1 outside the visible area, 0 inside it, 2 partly inside.
    virtual int getPlaceTypeOfNode(eng::Node* node) const;
    virtual eng::Size getVisibleSize() const { return visibleSize_; }
    virtual void setVisibleSize(const eng::Size& size) { visibleSize_ = size; }

    void update(float dt) override;

    const eng::Vec2& getVelocity() const { return velocity_; }
    const eng::Size& getTileSize() const { return tileSize_; }
    const eng::Size& getSpreadSize() const { return spreadSize_; }
    float getSpeed() const { return speed_; }

  protected:
    /// Moves a tile that left the area by the spread's size against its motion.
    void moveToStartPosition(eng::Node* node);

  private:
    std::string image_;
    float speed_ = 0;
    eng::Vec2 velocity_;
    eng::Size tileSize_;
    eng::Size spreadSize_;
    bool useFrame_ = false;
    eng::Size visibleSize_;
};

}  // namespace ccx
