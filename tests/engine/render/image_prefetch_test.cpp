// Pictures decoded ahead are what the texture cache takes, once, and nothing stale is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image_prefetch.h"
#include "engine/sprite/sprite.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::colorNear;
using testing::paintedImage;

class ImagePrefetchTest : public testing::RenderTest {
  protected:
    void TearDown() override {
        ImagePrefetch::finish();
        TextureCache::getInstance()->removeAllTextures();
        RenderTest::TearDown();
    }

    // A 40 x 30 picture, left half red and right half blue, saved as a colour PNG.
    std::string writePicture(const std::string& name) {
        Image* image = paintedImage(40, 30, [](int x, int) {
            return x < 20 ? Color4B(220, 10, 10, 255) : Color4B(10, 10, 220, 255);
        });
        const std::string path = tempPath(name);
        EXPECT_TRUE(image->saveToFile(path, false));
        return path;
    }
};

TEST_F(ImagePrefetchTest, TheCacheTakesThePictureDecodedAheadOnce) {
    const std::string path = writePicture("sheet.png");
    const std::string after = writePicture("after.png");
    ImagePrefetch::start({path, after});
    // The worker goes in order: once the second is done, the first is decoded. The file is then
    // painted over, so only the picture decoded ahead can give the two halves.
    ASSERT_TRUE(ImagePrefetch::take(after).has_value());
    Image* plain = paintedImage(40, 30, [](int, int) { return Color4B(10, 200, 10, 255); });
    ASSERT_TRUE(plain->saveToFile(path, false));
    Texture* texture = TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(Vec2(320, 512));
    sprite->setScale(4);
    scene()->addChild(sprite);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 300, 512), Color4B(220, 10, 10, 255)));
    EXPECT_TRUE(colorNear(at(frame, 340, 512), Color4B(10, 10, 220, 255)));
    // Taken: a second ask finds nothing.
    EXPECT_FALSE(ImagePrefetch::take(path).has_value());
}

TEST_F(ImagePrefetchTest, WhatWasNotDecodedAheadGoesThroughTheFile) {
    const std::string picture = writePicture("picture.png");
    const std::string missing = tempPath("missing.png");
    const std::string junk = tempPath("junk.png");
    { std::ofstream(junk) << "not a picture"; }
    ImagePrefetch::start({missing, junk});
    // Neither was decoded ahead; a path never asked for is not waited for.
    EXPECT_FALSE(ImagePrefetch::take(missing).has_value());
    EXPECT_FALSE(ImagePrefetch::take(junk).has_value());
    EXPECT_FALSE(ImagePrefetch::take(picture).has_value());
    EXPECT_NE(TextureCache::getInstance()->addImage(picture), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage(junk), nullptr);
}

TEST_F(ImagePrefetchTest, FinishDropsWhatWasNotTaken) {
    const std::string path = writePicture("left.png");
    ImagePrefetch::start({path});
    ImagePrefetch::finish();
    std::filesystem::remove(path);
    EXPECT_FALSE(ImagePrefetch::take(path).has_value());
    EXPECT_EQ(TextureCache::getInstance()->addImage(path), nullptr);
}

}  // namespace
}  // namespace eng
