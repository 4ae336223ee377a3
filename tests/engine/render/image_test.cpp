// Images, the texture cache, render-to-image and capture, and sprite-frame animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/render_texture.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/animation.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::colorNear;
using testing::paintedImage;

// Sends pictures through files, raw memory, textures and off-screen drawing, then reads single
// pixels back to see what survived. Small painted images are saved to temporary files and decoded
// again, while hand-built PNG bytes make headers that promise far more than they hold. The later
// tests pass images through the texture cache, a singleton that hands out one texture per key, and
// draw nodes into images. Image rows count from the top, whereas node positions and the samples of
// a drawn frame count y upwards, so many expected coordinates are flipped by the height.
class Images : public testing::RenderTest {};

TEST_F(Images, SavedPngsReadBackWithOrWithoutAlpha) {
    Image* source = paintedImage(7, 5, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 200,
                       static_cast<uint8_t>(40 * y + 10));
    });
    ASSERT_TRUE(source->saveToFile(tempPath("alpha.png"), false));
    ASSERT_TRUE(source->saveToFile(tempPath("opaque.png"), true));
    RefPtr<Image> alpha = Image::create();
    ASSERT_TRUE(alpha->initWithImageFile(tempPath("alpha.png")));
    EXPECT_TRUE(alpha->hasAlpha());
    ASSERT_EQ(alpha->getWidth(), 7);
    ASSERT_EQ(alpha->getHeight(), 5);
    for (int y = 0; y < 5; ++y) {
        // Equality is exact on purpose. Row 0 has alpha 10, so a blue of 200 multiplied by alpha
        // would be stored as 8 and come back as 204.
        for (int x = 0; x < 7; ++x) EXPECT_EQ(alpha->getPixel(x, y), source->getPixel(x, y));
    }
    RefPtr<Image> opaque = Image::create();
    ASSERT_TRUE(opaque->initWithImageFile(tempPath("opaque.png")));
    EXPECT_FALSE(opaque->hasAlpha());
    // The source pixel has alpha 4 * 40 + 10 = 170. The opaque save drops it and leaves the colour
    // as it was, neither darkened nor blended.
    EXPECT_EQ(opaque->getPixel(3, 4), Color4B(90, 200, 200, 255));
}

TEST_F(Images, BadInputIsRefused) {
    RefPtr<Image> image = Image::create();
    EXPECT_FALSE(image->initWithImageFile(tempPath("missing.png")));
    std::ofstream(tempPath("junk.png")) << "not a picture";
    EXPECT_FALSE(image->initWithImageFile(tempPath("junk.png")));
    const uint8_t pixels[4 * 4] = {};
    EXPECT_FALSE(image->initWithRawData(pixels, sizeof pixels, 3, 3));  // 36 bytes needed
    // Sixteen bytes are just enough for 2 x 2 pixels of four bytes, and the next call accepts
    // them, so only the extra last argument causes this refusal.
    EXPECT_FALSE(image->initWithRawData(pixels, sizeof pixels, 2, 2, 16));
    EXPECT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 2));
    // The image holds valid pixels since the call above, so the save can fail only because of its
    // path.
    EXPECT_FALSE(image->saveToFile(tempPath("no/such/folder/out.png")));
}

// The CRC of PNG chunks, so that the decoder would take the header at its word.
uint32_t pngCrc(const std::string& bytes) {
    // PNG's CRC-32 starts with all bits set and is inverted at the end. Both steps are needed for
    // a decoder to accept the chunk.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The mask 0 - (crc & 1) is all ones when the bit shifted out is 1 and zero otherwise, so
        // the polynomial is applied without a branch. A crc of 1 becomes 0xEDB88320, a crc of 2
        // becomes 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the machine's own order: 65535
// gives the bytes 00 00 FF FF.
std::string bigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, while the CRC covers type and data but not the length. An
// empty chunk therefore takes 12 bytes.
std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian32(static_cast<uint32_t>(data.size())) + type + data + bigEndian32(pngCrc(type + data));
}

// A PNG of a few bytes whose header claims width x height RGBA pixels.
std::string claimingPng(uint32_t width, uint32_t height) {
    // The explicit length keeps the zero bytes, since a string built from the bare literal would
    // end at the first of them. Width, height and these five bytes make the 13 that IHDR requires.
    const std::string header = bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\0\0\0", 5);
    // A zlib stream of one empty stored block: far too little data for the claim.
    const std::string data("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    // The sizes add up to 8 for the signature, 25 for IHDR, 23 for IDAT and 12 for IEND, which is
    // the 68 the test below expects.
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", "");
}

TEST_F(Images, AHeaderClaimingMorePixelsThanATextureIsRefusedBeforeDecoding) {
    const std::string huge = claimingPng(65535, 65535);
    EXPECT_EQ(huge.size(), 68u);
    // The same as a file, and a JPEG frame header of the same claim.
    const std::string path = tempPath("huge.png");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Binary mode keeps newline bytes from being translated.
    std::ofstream(path, std::ios::binary) << huge;
    static constexpr char kJpeg[] =
        "\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03"
        "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9";
    const std::string jpeg(kJpeg, sizeof kJpeg - 1);
    // At four bytes a pixel this claims only 80,000 bytes, so a limit on the total size alone
    // would let it through. The width has to be checked by itself.
    const std::string wide = claimingPng(20000, 1);  // wider than any texture, though small
    for (const std::string* bytes : {&huge, &jpeg, &wide}) {
        RefPtr<Image> image = Image::create();
        EXPECT_FALSE(
            image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        EXPECT_EQ(image->getDataLen(), 0u);
    }
    RefPtr<Image> image = Image::create();
    EXPECT_FALSE(image->initWithImageFile(path));
    // A whole, valid image wider than any texture is refused as well, though it would decode.
    RefPtr<Image> band = Image::create();
    // Creating and saving such a width succeeds, so the refusal that follows belongs to reading.
    ASSERT_TRUE(band->initWithColor(20000, 1, Color4B(9, 9, 9, 255)));
    ASSERT_TRUE(band->saveToFile(tempPath("band.png"), false));
    EXPECT_FALSE(image->initWithImageFile(tempPath("band.png")));
    EXPECT_EQ(image->getWidth(), 0);
    // A real image of that build still decodes.
    Image* small = paintedImage(3, 2, [](int, int) { return Color4B(1, 2, 3, 255); });
    ASSERT_TRUE(small->saveToFile(tempPath("small.png"), false));
    RefPtr<Image> read = Image::create();
    ASSERT_TRUE(read->initWithImageFile(tempPath("small.png")));
    EXPECT_EQ(read->getWidth(), 3);
}

TEST_F(Images, TheTextureCacheSharesAndForgetsTextures) {
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_TRUE(
        paintedImage(4, 4, [](int, int) { return Color4B::WHITE; })->saveToFile(tempPath("tile.png"), false));
    Texture* first = cache->addImage(tempPath("tile.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage(tempPath("tile.png")), first);
    EXPECT_EQ(cache->getTextureForKey(tempPath("tile.png")), first);
    EXPECT_EQ(cache->addImage(tempPath("none.png")), nullptr);
    RefPtr<Sprite> user = Sprite::createWithTexture(first);
    // Draining releases what the pool still holds, which leaves user as the sprite's last owner.
    // Without it, reset() might not free the sprite, and the texture would still count as used.
    AutoreleasePool::current().drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(tempPath("tile.png")), first);  // the sprite holds it
    user.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(tempPath("tile.png")), nullptr);
}

TEST_F(Images, CaptureANodeAsAnImageOfItsContentSize) {
    Node* holder = Node::create();
    holder->setContentSize(Size(100, 50));
    holder->setPosition(300, 300);  // ignored: the node is drawn in its own space
    Sprite* red = Sprite::create();
    red->setTextureRect(Rect(0, 0, 50, 50));
    red->setColor(Color3B(255, 0, 0));
    red->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Sprite* faint = Sprite::create();
    faint->setTextureRect(Rect(0, 0, 50, 25));
    faint->setColor(Color3B(0, 255, 0));
    faint->setOpacity(128);
    faint->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    faint->setPosition(50, 0);
    holder->addChild(red);
    holder->addChild(faint);
    scene()->addChild(holder);
    RefPtr<Image> image = utils::captureNode(holder, 2.0f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 200);
    EXPECT_EQ(image->getHeight(), 100);
    // At scale 2, pixel (20, 20) is node point (10, 40), inside the red square.
    EXPECT_TRUE(colorNear(image->getPixel(20, 20), Color4B(255, 0, 0, 255)));
    // Half-transparent over nothing: straight colour, half alpha.
    EXPECT_TRUE(colorNear(image->getPixel(150, 90), Color4B(0, 255, 0, 128)));
    // This is node point (75, 45), above the strip's height of 25, where nothing was drawn.
    EXPECT_TRUE(colorNear(image->getPixel(150, 10), Color4B(0, 0, 0, 0)));
}

TEST_F(Images, ACapturedBandBecomesASpriteAndAnImageAgain) {
    // The scene: the lower half blue, the upper half yellow.
    scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 640, 512));
    LayerColor* top = LayerColor::create(Color4B(255, 255, 0, 255), 640, 512);
    top->setPosition(0, 512);
    scene()->addChild(top);
    RefPtr<Image> shot = utils::captureNode(scene(), 1.0f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 640);
    EXPECT_EQ(shot->getHeight(), 1024);
    // A band from y 412 to 612 (design units, y up): rows from the top are 1024 - 612 = 412 on.
    Texture* texture = TextureCache::getInstance()->addImage(shot.get(), "capture");
    ASSERT_NE(texture, nullptr);
    Sprite* band = Sprite::createWithTexture(texture);
    band->setTextureRect(Rect(0, 1024 - (412 + 200), 640, 200));
    // Both sides shrink by 0.75, so the seam between the colours, 100 rows down the band, lands on
    // row 75 of the picture.
    band->setContentSize(Size(480, 150));  // scaled to 480 wide
    band->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    RefPtr<Image> picture = utils::captureNode(band, 1.0f);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 480);
    EXPECT_EQ(picture->getHeight(), 150);
    // Row 10 is about 13 rows down the band, near y 599 in the yellow half. Row 140 is about 187
    // down, near y 425 in the blue.
    EXPECT_TRUE(colorNear(picture->getPixel(240, 10), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(colorNear(picture->getPixel(240, 140), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(picture->saveToFile(tempPath("share.png"), true));
    EXPECT_TRUE(std::filesystem::file_size(tempPath("share.png")) > 0);
}

TEST_F(Images, ARenderTextureKeepsWhatIsDrawnIntoItAndShowsIt) {
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    target->clear(Color4B(0, 0, 255, 255));
    RefPtr<Sprite> dot = Sprite::create();
    dot->setTextureRect(Rect(0, 0, 16, 16));
    dot->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    dot->setPosition(48, 16);  // the upper-right corner of the target
    target->render(dot.get());
    RefPtr<Image> image = target->newImage();
    ASSERT_TRUE(image);
    // The dot covers x 48 to 64 and y 16 to 32, which is rows 0 to 16 from the top, so (56, 8) is
    // its centre.
    EXPECT_TRUE(colorNear(image->getPixel(56, 8), Color4B::WHITE));
    EXPECT_TRUE(colorNear(image->getPixel(8, 24), Color4B(0, 0, 255, 255)));
    target->setPosition(100, 100);
    scene()->addChild(target);
    auto frame = drawFrame();
    // This is the same point as before: row 8 of a target 32 high is y 24 counted upwards.
    EXPECT_TRUE(colorNear(at(frame, 100 + 56, 100 + 24), Color4B::WHITE));
    EXPECT_TRUE(colorNear(at(frame, 100 + 8, 100 + 8), Color4B(0, 0, 255, 255)));
}

TEST_F(Images, AnimateShowsEachFrameForItsDelay) {
    // Each frame is one pixel wide, so the x of the sprite's texture rect is also the index of the
    // frame shown.
    Texture* texture = TextureCache::getInstance()->addImage(
        paintedImage(3, 1, [](int x, int) { return Color4B(static_cast<uint8_t>(x * 100), 0, 0, 255); }),
        "strip");
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i)
        animation->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(i, 0, 1, 1)), i + 1.0f);
    animation->setDelayPerUnit(0.1f);  // 0.1 s, 0.2 s, 0.3 s
    animation->setRestoreOriginalFrame(true);
    // Starting on frame 1 tells the restored frame apart from both the animation's first frame, 0,
    // and its last, 2.
    Sprite* sprite = Sprite::createWithSpriteFrame(animation->getFrames()[1]->getSpriteFrame());
    scene()->addChild(sprite);
    auto* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    auto shown = [&] { return sprite->getTextureRect().origin.x; };
    Director::getInstance()->mainLoop();
    EXPECT_EQ(shown(), 0);
    // At a sixtieth of a second per loop, the checks fall after 7, 19 and 37 loops, just past the
    // changes at 0.1, 0.3 and 0.6 s, so rounding cannot tip them.
    for (int i = 0; i < 6; ++i) Director::getInstance()->mainLoop();  // 0.116 s
    EXPECT_EQ(shown(), 1);
    for (int i = 0; i < 12; ++i) Director::getInstance()->mainLoop();  // 0.316 s
    EXPECT_EQ(shown(), 2);
    for (int i = 0; i < 18; ++i) Director::getInstance()->mainLoop();  // done: the first frame back
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng
