// The scrolling tiled background.
#include "framework/ui/tile_spread.h"

#include <cmath>
#include <numbers>

#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite.h"

namespace ccx {
namespace {

// Covers the window with a grid of equal sprites and, when a speed is set, shifts them on every
// update, moving a tile that has left the window back by a whole grid width or height. The
// factories store `image_` before calling `init`, and `init` sets the velocity, speed and window
// size before building the grid, because each step reads what the one before has set. After that,
// updates just move the existing tiles.
constexpr int kTagBase = 1000000;
// A row must have fewer than 1000 columns: column 1000 of row 0 would get the same tag as column 0
// of row 1, and `makeTile` would return the existing tile instead of adding one.
constexpr int kRowStride = 1000;
constexpr float kSpeedEpsilon = 1.1920929e-7f;

template <typename Make>
CCxTileSpread* makeSpread(Make make) {
    auto* spread = new CCxTileSpread();
    if (!make(spread)) {
        // Not yet handed to autorelease at this point, so a failed spread is deleted directly.
        delete spread;
        return nullptr;
    }
    spread->autorelease();
    return spread;
}

}  // namespace

CCxTileSpread* CCxTileSpread::createWithSprite(std::string_view imageFile, float speed, float angleDegrees) {
    return makeSpread([&](CCxTileSpread* s) {
        s->image_ = imageFile;
        return s->init(imageFile, speed, angleDegrees, false);
    });
}

CCxTileSpread* CCxTileSpread::createWithSpriteFrame(std::string_view textureFile, std::string_view frameName,
                                                    float speed, float angleDegrees) {
    return makeSpread([&](CCxTileSpread* s) {
        // The batch is built on the texture file, while `image_` keeps the frame name from which
        // `createSprite` makes the tiles.
        s->image_ = frameName;
        return s->init(textureFile, speed, angleDegrees, true);
    });
}

bool CCxTileSpread::init(std::string_view file, float speed, float angle, bool useFrame) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture || !eng::SpriteBatchNode::init(texture, 29)) return false;
    useFrame_ = useFrame;
    speed_ = speed;
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    // The angle is measured from the positive x axis: speed 100 at 180 degrees gives about (-100,
    // 0), and at 90 degrees about (0, 100).
    velocity_ = eng::Vec2(speed * std::cos(radians), speed * std::sin(radians));
    visibleSize_ = eng::Director::getInstance()->getVisibleSize();
    makeTileSpread();
    // The absolute value keeps a negative speed moving, against the direction of the angle.
    if (std::fabs(speed_) > kSpeedEpsilon) scheduleUpdate();
    return true;
}

eng::Sprite* CCxTileSpread::createSprite() {
    return useFrame_ ? eng::Sprite::createWithSpriteFrameName(image_) : eng::Sprite::create(image_);
}

void CCxTileSpread::makeTileSpread() {
    removeAllChildren();
    eng::Sprite* probe = createSprite();
    if (!probe) return;
    tileSize_ = probe->getContentSize();
    const int tw = static_cast<int>(tileSize_.width);
    const int th = static_cast<int>(tileSize_.height);
    // A side below 1 truncates to 0 and would divide by zero in the counts below.
    if (tw <= 0 || th <= 0) return;
    eng::Size area = visibleSize_;
    // A moving grid needs a spare tile so that the wrap happens out of sight. With a window 960
    // wide and tiles of 256, the area becomes 1216, which rounds up to 5 columns or 1280; a tile
    // leaving at x -256 reappears at 1024, beyond the right edge. Standing still, 4 columns are
    // enough.
    if (speed_ != 0) area = area + tileSize_;
    const int aw = static_cast<int>(area.width);
    const int ah = static_cast<int>(area.height);
    const int rows = (ah + th - 1) / th;
    const int columns = (aw + tw - 1) / tw;
    spreadSize_ = eng::Size(columns * tileSize_.width, rows * tileSize_.height);
    const eng::Vec2& anchor = probe->getAnchorPoint();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // The anchor offset puts each tile's lower left corner on the grid: with anchor 0.5
            // and a width of 256, column 1 is placed at x 384 and covers 256 to 512.
            makeTile(getSpriteTag(j, i), eng::Vec2(anchor.x * tileSize_.width + j * tileSize_.width,
                                                   anchor.y * tileSize_.height + i * tileSize_.height));
        }
    }
}

int CCxTileSpread::getSpriteTag(int column, int row) const {
    return column + row * kRowStride + kTagBase;
}

// Reverses `getSpriteTag`: tag 1002003 gives column 3, row 2.
eng::Vec2 CCxTileSpread::getTilePos(int tag) const {
    const int local = tag - kTagBase;
    return eng::Vec2(static_cast<float>(local % kRowStride), static_cast<float>(local / kRowStride));
}

eng::Node* CCxTileSpread::makeTile(int tag, const eng::Vec2& position) {
    if (eng::Node* existing = getChildByTag(tag)) return existing;
    eng::Sprite* tile = createSprite();
    if (!tile) return nullptr;
    tile->setPosition(position);
    addChild(tile, 0, tag);
    return tile;
}

void CCxTileSpread::update(float dt) {
    for (eng::Node* child : getChildren()) moveSprite(child, dt);
}

void CCxTileSpread::moveSprite(eng::Node* node, float dt) {
    node->setPosition(node->getPosition() + velocity_ * dt);
    if (getPlaceTypeOfNode(node) == 1) moveToStartPosition(node);
}

// Gives 1 for a tile wholly outside the window, 0 for one wholly inside and 2 for one across an
// edge. Touching an edge from outside counts as outside, so a tile 256 wide is already outside at
// x -256.
int CCxTileSpread::getPlaceTypeOfNode(eng::Node* node) const {
    const eng::Rect box = node->getBoundingBox();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const float W = visibleSize_.width, H = visibleSize_.height;
    if (x + w <= 0 || y + h <= 0 || x >= W || y >= H) return 1;
    if (x >= 0 && y >= 0 && x + w <= W && y + h <= H) return 0;
    return 2;
}

// Tests the velocity as well as the position, because a spare tile waiting outside on the incoming
// side must not be moved. Adding the grid size instead of setting a fixed position keeps the
// overshoot: with a grid of 1280, a left edge at -260 becomes 1020, flush with its neighbour. The
// axes are handled separately, so a diagonal scroll can wrap both at once.
void CCxTileSpread::moveToStartPosition(eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    eng::Vec2 p = node->getPosition();
    if (y + h <= 0 && velocity_.y < 0) {
        p.y += spreadSize_.height;
    } else if (velocity_.y > 0 && y >= visibleSize_.height) {
        p.y -= spreadSize_.height;
    }
    if (x + w <= 0 && velocity_.x < 0) {
        p.x += spreadSize_.width;
    } else if (velocity_.x > 0 && x >= visibleSize_.width) {
        p.x -= spreadSize_.width;
    }
    node->setPosition(p);
}

}  // namespace ccx
