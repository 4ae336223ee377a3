// Sharp sampling of a cached texture, on a headless view (SDL's offscreen driver).
#include "game/app/helper_texture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"

namespace {

// The filter is read before and after the switch, so the test shows that the change reaches the
// very texture held in the cache under that key. Cache and director are shared by the whole
// process, hence the clean-up at the end.
TEST(AliasTexParametersTest, SwitchesACachedTextureAndIgnoresUnknownKeys) {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::RefPtr<eng::GLViewImpl> view(eng::GLViewImpl::createHeadless("helpers-tests", eng::Size(64, 64)));
    ASSERT_TRUE(view) << "no headless view (SDL offscreen driver)";
    eng::Director::getInstance()->setOpenGLView(view.get());

    eng::Image* image = eng::Image::create();
    ASSERT_TRUE(image->initWithColor(4, 4, eng::Color4B::WHITE));
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(image, "helpers_pixel_art");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getFilter(), eng::Texture::Filter::kLinear);

    EXPECT_TRUE(CxHelper::setAliasTexParameters("helpers_pixel_art"));
    EXPECT_EQ(texture->getFilter(), eng::Texture::Filter::kNearest);
    EXPECT_FALSE(CxHelper::setAliasTexParameters("no_such_texture"));

    // The local pointer holds the view until the scope ends, so it outlives the cached textures
    // and the drained pool.
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::Director::getInstance()->setOpenGLView(nullptr);
    eng::AutoreleasePool::current().drain();
}

}  // namespace
