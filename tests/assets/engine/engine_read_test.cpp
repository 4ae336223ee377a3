// The built resources as the engine reads them: sheets through the sprite-frame cache (and a
// rotated frame drawn upright), the bitmap fonts through the .fnt reader and labels, and every
// particle file through the particle loader with its texture beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/particle/particle_system.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/bmfont.h"
#include "engine/text/label.h"
#include "tests/engine/render/render_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::Color4B;
using eng::RefPtr;
using eng::Size;
using eng::ValueMap;

const fs::path kResources = MAHO_TEST_RESOURCES_DIR;
// Names relative to the resource root: the cache finds them through the engine's file lookup,
// while the tests join them to kResources to read the same file themselves.
const char* const kSheets[] = {"ui_game.plist", "ui_title.plist", "ui_award.plist", "ui_splash.plist"};

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so callers have to check what they parse from it.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a sheet's size text, such as "{640,1024}", with the engine's own number parser.
Size sizeOf(const std::string& text) {
    float numbers[2] = {};
    eng::parseSheetNumbers(text, numbers, 2);
    return Size(numbers[0], numbers[1]);
}

// Takes origin first, then size: "{{2,4},{30,50}}" is a 30 x 50 rectangle at (2, 4).
eng::Rect rectOf(const std::string& text) {
    float numbers[4] = {};
    eng::parseSheetNumbers(text, numbers, 4);
    return eng::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

/// A headless view with the built resources as the resource root (and no other search path, so
/// a texture found beside its particle file was found there and nowhere else).
class BuiltResourcesTest : public eng::testing::RenderTest {
  protected:
    void SetUp() override {
        // One sheet serves as the sign that the resources are built. The skip comes before the
        // base SetUp(), so TearDown() has to leave out the base part as well.
        if (!fs::exists(kResources / "ui_game.plist")) {
            GTEST_SKIP() << "the resources are not built (configure with MAHO_BUILD_ASSETS=ON and build the "
                            "`resources` target): nothing to read";
        }
        RenderTest::SetUp();
        // Set after the base SetUp(), so these paths are the ones in force when a test begins.
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(kResources.string());
        files->setSearchPaths({});
    }
    void TearDown() override {
        if (IsSkipped()) return;
        // The frame cache is shared by the whole process, so it is emptied before the next test
        // can find old frames by name.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        RenderTest::TearDown();
        eng::AutoreleasePool::current().drain();
    }
};

// Reads each sheet twice, once as a plain property list and once through the cache, and compares
// the two, so the file itself supplies the expected values.
TEST_F(BuiltResourcesTest, EveryFrameOfEachSheetLoadsWithItsSizeAndPlace) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const char* sheetName : kSheets) {
        SCOPED_TRACE(sheetName);
        const ValueMap sheet = eng::readPlistString(readText(kResources / sheetName));
        // The at() calls below throw on a missing key, so both are asserted first.
        ASSERT_TRUE(sheet.count("frames") && sheet.count("metadata"));
        const ValueMap& meta = sheet.at("metadata").asValueMap();
        const ValueMap& frames = sheet.at("frames").asValueMap();
        ASSERT_FALSE(frames.empty());
        // Frames are global by name: each sheet is checked before the next can replace any.
        cache->removeSpriteFrames();
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheetName));
        // Comparable only because the cache was emptied just before; a frame that failed to load
        // would make the count fall short.
        EXPECT_EQ(cache->getSpriteFrameCount(), frames.size());
        const Size textureSize = sizeOf(meta.at("size").asString());
        for (const auto& [name, value] : frames) {
            SCOPED_TRACE(name);
            const ValueMap& entry = value.asValueMap();
            eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr);
            // The untrimmed size, while the rectangle compared next is the trimmed part as stored
            // in the sheet.
            EXPECT_EQ(frame->getOriginalSize(), sizeOf(entry.at("sourceSize").asString()));
            EXPECT_EQ(frame->getRect(), rectOf(entry.at("frame").asString()));
            EXPECT_EQ(frame->isRotated(), entry.at("rotated").asBool());
            ASSERT_NE(frame->getTexture(), nullptr);
            // Compares the loaded texture with the size the sheet declares; a texture of another
            // size would shift every frame's coordinates.
            EXPECT_EQ(frame->getTexture()->getPixelsWide(), static_cast<int>(textureSize.width));
            EXPECT_EQ(frame->getTexture()->getPixelsHigh(), static_cast<int>(textureSize.height));
            // A sprite of the frame takes the untrimmed size.
            EXPECT_EQ(eng::Sprite::createWithSpriteFrame(frame)->getContentSize(), frame->getOriginalSize());
        }
    }
}

/// A texel whose 3 x 3 neighbourhood is opaque and nearly one colour: a probe there does not
/// depend on how the sampler rounds between texels.
bool isSteady(const eng::Image& image, int x, int y) {
    // Reads one texel beyond (x, y) on each side, so a caller must keep that distance from the
    // edge of the frame.
    const Color4B centre = image.getPixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Full opacity is required so that the background cannot mix into the drawn colour.
            // Each channel may stray 6 levels from the centre: around 100, 94 to 106 passes.
            const Color4B c = image.getPixel(x + dx, y + dy);
            if (c.a != 255 || std::abs(c.r - centre.r) > 6 || std::abs(c.g - centre.g) > 6 ||
                std::abs(c.b - centre.b) > 6)
                return false;
        }
    }
    return true;
}

// One channel more than 24 levels apart is enough. That is far above the tolerance of 3 used on
// drawn pixels, so two colours that differ here cannot both match the same pixel.
bool differs(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
}

// Draws each rotated frame as a sprite and compares points of the picture with the texels they
// must come from, read directly from the texture file.
TEST_F(BuiltResourcesTest, RotatedFramesDrawUpright) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    int probes = 0;
    // Counts the probes at which a turn in the wrong direction would have shown a clearly
    // different colour.
    int probesThatTellTheTurns = 0;
    for (const char* sheetName : kSheets) {
        const ValueMap sheet = eng::readPlistString(readText(kResources / sheetName));
        const ValueMap& frames = sheet.at("frames").asValueMap();
        const std::string textureFile = sheet.at("metadata").asValueMap().at("textureFileName").asString();
        // Decoded separately from the cache's texture, as the reference for the expected colours.
        RefPtr<eng::Image> texture = eng::Image::create();
        ASSERT_TRUE(texture->initWithImageFile((kResources / textureFile).string())) << textureFile;
        cache->removeSpriteFrames();
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheetName));
        for (const auto& [name, value] : frames) {
            const ValueMap& entry = value.asValueMap();
            // Only rotated frames matter here; the others are stored as they are shown.
            if (!entry.at("rotated").asBool()) continue;
            SCOPED_TRACE(name);
            const eng::Rect stored = rectOf(entry.at("frame").asString());             // as shown: w x h
            const eng::Rect trimmed = rectOf(entry.at("sourceColorRect").asString());  // in the untrimmed
            const Size full = sizeOf(entry.at("sourceSize").asString());
            // The sprite is drawn unscaled on a 640 x 1024 screen, so a larger one would have
            // probes outside the picture.
            ASSERT_LE(full.width, 640);
            ASSERT_LE(full.height, 1024);

            scene()->removeAllChildren();
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
            ASSERT_NE(sprite, nullptr);
            // Puts the lower-left corner of the untrimmed frame at the origin, so that design
            // coordinates are also positions within the frame.
            sprite->setAnchorPoint(eng::Vec2(0, 0));
            sprite->setPosition(0, 0);
            scene()->addChild(sprite);
            RefPtr<eng::Image> shot = drawFrame();
            ASSERT_TRUE(shot);

            // Width and height are those of the upright picture; in the sheet the frame covers h
            // columns and w rows. With the frame at (10, 20) and 30 x 50, the picture's (4, 6) is
            // texel (53, 24): 10 + 50 - 1 - 6 and 20 + 4.
            const int x0 = static_cast<int>(stored.origin.x), y0 = static_cast<int>(stored.origin.y);
            const int w = static_cast<int>(stored.size.width), h = static_cast<int>(stored.size.height);
            // Starting at 1 and ending before h - 1 keeps the 3 x 3 neighbourhood that isSteady()
            // reads inside this frame. The step of 7 samples the picture instead of checking every
            // pixel.
            for (int py = 1; py < h - 1; py += 7) {
                for (int px = 1; px < w - 1; px += 7) {
                    // Stored turned clockwise: the picture's (px, py) is at (x + h - 1 - py, y + px).
                    const int tx = x0 + h - 1 - py, ty = y0 + px;
                    if (!isSteady(*texture, tx, ty)) continue;
                    const Color4B expected = texture->getPixel(tx, ty);
                    // Moves from the trimmed picture to the untrimmed frame, and by half a unit to
                    // the middle of the pixel.
                    const float designX = trimmed.origin.x + static_cast<float>(px) + 0.5f;
                    // Picture rows count downwards and design y upwards, so the row is taken from
                    // the full height: with a height of 100, a trim of 10 and row 6, y is 83.5.
                    const float designY = full.height - (trimmed.origin.y + static_cast<float>(py)) - 0.5f;
                    const Color4B seen = at(shot, designX, designY);
                    ASSERT_TRUE(
                        eng::testing::colorNear(seen, Color4B(expected.r, expected.g, expected.b, 255), 3))
                        << "at (" << px << ", " << py << ") of the picture";
                    // The opposite turn is then tried on the same point: for a 30 x 50 frame at
                    // (10, 20), the picture's (4, 6) would come from texel (16, 45).
                    ++probes;
                    // Turned the other way the picture would show this texel there instead.
                    if (differs(expected, texture->getPixel(x0 + py, y0 + w - 1 - px)))
                        ++probesThatTellTheTurns;
                }
            }
        }
    }
    // Also reached when rotated frames exist but offer no steady texel to compare.
    if (probes == 0) GTEST_SKIP() << "no rotated frame in the built sheets: nothing to probe";
    // If the two turns looked the same at every probe, the colour checks above would pass for
    // either direction and prove nothing.
    EXPECT_GT(probesThatTellTheTurns, 0) << "the rotated pictures look alike either way round";
}

/// The width of one line of text as the .fnt file itself gives it: the advances, plus the
/// kerning of each pair. False when the font lacks one of the characters.
bool widthFromFnt(const std::string& fnt, const std::string& text, float* width) {
    // Parsed here without the engine's reader, so the expected width does not depend on the code
    // under test.
    std::map<int, int> advances;
    std::map<std::pair<int, int>, int> kernings;
    std::istringstream lines(fnt);
    std::string line;
    // The space before the key keeps it from matching the end of a longer one. In "char id=65",
    // "id" is found at 4, and 4 + 2 + 2 = 8 is where "65" starts; atoi stops at the next space. A
    // missing key reads as 0.
    auto field = [](const std::string& l, const std::string& key) {
        const size_t at = l.find(" " + key + "=");
        return at == std::string::npos ? 0 : std::atoi(l.c_str() + at + key.size() + 2);
    };
    while (std::getline(lines, line)) {
        // The space after "char" leaves out the "chars count=" line, as the one after "kerning"
        // leaves out "kernings".
        if (line.rfind("char ", 0) == 0) advances[field(line, "id")] = field(line, "xadvance");
        if (line.rfind("kerning ", 0) == 0)
            kernings[{field(line, "first"), field(line, "second")}] = field(line, "amount");
    }
    *width = 0;
    for (size_t i = 0; i < text.size(); ++i) {  // the samples are ASCII
        // The cast keeps the code from being negative where char is signed.
        const int c = static_cast<unsigned char>(text[i]);
        if (!advances.count(c)) return false;
        *width += static_cast<float>(advances[c]);
        // The first character has no partner before it. A pair is looked up as (previous,
        // current), and one that the font does not list adds nothing.
        if (i > 0) {
            auto kerning = kernings.find({static_cast<unsigned char>(text[i - 1]), c});
            if (kerning != kernings.end()) *width += static_cast<float>(kerning->second);
        }
    }
    return true;
}

TEST_F(BuiltResourcesTest, BitmapFontsLoadAndLayOutASampleAtItsWidth) {
    const struct {
        const char* file;
        const char* sample;
    } cases[] = {
        {"fonts/font_alkana_01.fnt", "Verona Room 7: Ready!"},
        {"fonts/font_number_01.fnt", "+1,234,567"},
        {"fonts/font_number_02.fnt", "12:30 x5 = 60%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        float expectedWidth = 0;
        // Asserted because on failure the width holds only the characters up to the missing one.
        ASSERT_TRUE(widthFromFnt(readText(kResources / c.file), c.sample, &expectedWidth))
            << "the font lacks a character of the sample";
        const eng::BMFont* font = eng::BMFont::get(c.file);
        ASSERT_NE(font, nullptr);
        const eng::BMFontConfiguration& config = font->config();
        ASSERT_FALSE(config.pages.empty());
        for (size_t page = 0; page < config.pages.size(); ++page) {
            // Every page must load at the size the font file declares, since glyph positions refer
            // to that size.
            eng::Texture* texture = font->page(static_cast<int>(page));
            ASSERT_NE(texture, nullptr) << config.pages[page];
            EXPECT_EQ(texture->getPixelsWide(), config.scaleW);
            EXPECT_EQ(texture->getPixelsHigh(), config.scaleH);
        }

        scene()->removeAllChildren();
        eng::Label* label = eng::Label::createWithBMFont(c.file, c.sample);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getContentSize().width, expectedWidth);
        // Each sample is a single line, so the label is exactly one line high.
        EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(config.lineHeight));
        // Drawn, the glyphs show inside the label's box (the pages really are the glyphs').
        label->setAnchorPoint(eng::Vec2(0, 0));
        // The same coordinates bound the scan below; moving the label means changing both.
        label->setPosition(20, 500);
        scene()->addChild(label);
        RefPtr<eng::Image> shot = drawFrame();
        ASSERT_TRUE(shot);
        // Every second point in both directions is looked at. A point counts when its channels add
        // up to more than 120: (50, 50, 50) does, (30, 30, 30) does not.
        int lit = 0;
        for (float y = 500; y < 500 + label->getContentSize().height; y += 2) {
            for (float x = 20; x < 20 + expectedWidth; x += 2) {
                const Color4B p = at(shot, x, y);
                if (p.r + p.g + p.b > 120) ++lit;
            }
        }
        // A low bar that allows for thin glyphs, yet fails when the label draws nothing visible.
        EXPECT_GT(lit, 20);
    }
}

TEST_F(BuiltResourcesTest, EveryParticleFileLoadsWithTheTextureBesideIt) {
    const fs::path folder = kResources / "particle";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".plist") files.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the files run in the same order each time.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass, as the loop below would have nothing to do.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const ValueMap settings = eng::readPlistString(readText(folder / file));
        ASSERT_TRUE(settings.count("textureFileName"));
        // The texture's name is taken relative to the particle file's own folder.
        const fs::path beside = folder / settings.at("textureFileName").asString();
        ASSERT_TRUE(fs::exists(beside)) << beside.filename();
        // Not findable along the search paths: only the particle file's folder has it.
        EXPECT_EQ(eng::FileUtils::getInstance()->fullPathForFilename(beside.filename().string()), "");

        // The path includes the folder, which is where the loader has to look for the texture.
        eng::ParticleSystem* system = eng::ParticleSystem::create("particle/" + file);
        ASSERT_NE(system, nullptr);
        eng::Texture* texture = system->getTexture();
        ASSERT_NE(texture, nullptr);
        std::error_code ec;
        // Asks whether both paths lead to the same file, so different spellings of one path still
        // match. With the error code a path that does not exist gives false and a readable failure
        // instead of an exception.
        EXPECT_TRUE(fs::equivalent(texture->getCacheKey(), beside, ec)) << texture->getCacheKey();
        RefPtr<eng::Image> picture = eng::Image::create();
        // The picture is decoded a second time, so that the texture's size is checked against the
        // file's contents.
        ASSERT_TRUE(picture->initWithImageFile(beside.string()));
        EXPECT_EQ(texture->getPixelsWide(), picture->getWidth());
        EXPECT_EQ(texture->getPixelsHigh(), picture->getHeight());
        // It emits: half a second run ahead gives living particles.
        system->update(0.5f);
        // A system that loads but never emits would still be at zero after that half second.
        EXPECT_GT(system->getParticleCount(), 0u);
    }
}

}  // namespace
