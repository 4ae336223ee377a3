// Particle files: keys and their defaults, embedded and neighbouring textures, refused files, the
// game's own particle files, and how particles blend on the real renderer.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base64.h"
#include "engine/core/file_utils.h"
#include "engine/format/particle_image_data.h"
#include "engine/particle/particle_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Builds pictures, compressed data and plists in a temporary folder, loads them, and checks the
// settings, textures and drawn pixels that result. A picture is made by png, may be packed by
// compress and put in base64, and then reaches the loader inside a plist from writePlist or as a
// file next to it. One test calls the image decoder directly; the others go through
// ParticleSystem::create. The pixel tests cut a system down to a single still particle with
// drawOne and read colours from the frame. The last test loads the game's plists instead of made
// ones.
std::string compress(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // A window size of 15 bits gives a zlib wrapper, and adding 16 to it makes zlib write a gzip
    // one instead.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflate is called just once, with Z_FINISH, so the buffer must hold the whole result from
    // the start; it is cut to total_out afterwards.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    // Without ZLIB_CONST, zlib declares next_in as a pointer to non-const bytes, though deflate
    // only reads them; hence the const_cast.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives each test a folder of its own, and helpers that write input files into it.
class ParticleFileTest : public testing::PixelTest {
  protected:
    void SetUp() override {
        PixelTest::SetUp();
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the tests within one process apart.
        folder_ = fs::temp_directory_path() /
                  ("maho-particles-" + std::to_string(getpid()) + "-" + std::to_string(++counter_));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        PixelTest::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder_, ec);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // The PNG bytes of a w x h image painted by a function of (x, y from the top).
    std::string png(int w, int h, const std::function<Color4B(int, int)>& paint) {
        RefPtr<Image> image = Image::create();
        image->initWithColor(w, h, Color4B::TRANSPARENT_BLACK);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) image->setPixel(x, y, paint(x, y));
        }
        // The number keeps a second picture in the same test from overwriting the first.
        const std::string file = path("png-" + std::to_string(++pngs_) + ".png");
        EXPECT_TRUE(image->saveToFile(file, false));
        std::string bytes;
        FileUtils::getInstance()->getContents(file, &bytes);
        return bytes;
    }

    // A particle file of the given key lines ("<key>k</key><real>v</real>" and so on).
    std::string writePlist(const std::string& name, const std::string& entries) {
        const std::string file = path(name);
        FileUtils::getInstance()->writeStringToFile(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
                "</dict></plist>\n",
            file);
        return file;
    }

    // std::to_string writes six decimals, so 0.05 becomes 0.050000; a value below half a millionth
    // would turn into zero.
    static std::string real(const std::string& key, float value) {
        return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>";
    }
    // The value goes in without escaping. Base64 and simple file names allow that, but a "<" or
    // "&" would break the XML.
    static std::string text(const std::string& key, const std::string& value) {
        return "<key>" + key + "</key><string>" + value + "</string>";
    }

    fs::path folder_;
    int pngs_ = 0;
    // Static because gtest makes a new fixture object for every test: a plain member would start
    // at 0 each time and give the same folder name again.
    static inline int counter_ = 0;
};

TEST_F(ParticleFileTest, EmbeddedImageDataDecodesPlainOrCompressed) {
    const std::string image = png(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    struct Case {
        const char* name;
        std::string text;
        bool decodes;
    };
    // Zeros pack into very little, so this input is short and shows its size, 1024 bytes over the
    // limit, only while it is being inflated.
    std::string bomb(kMaxParticleImageBytes + 1024, '\0');
    // Kept in a variable because it is used three times: in base64, as raw bytes, and cut in half
    // so that the end of the stream is missing.
    const std::string gz = compress(image, true);
    const std::vector<Case> cases = {
        {"plain base64", base64Encode(image), true},
        {"gzip in base64", base64Encode(gz), true},
        {"zlib in base64", base64Encode(compress(image, false)), true},
        {"gzip as bytes (a data element)", gz, true},
        {"truncated gzip", base64Encode(gz.substr(0, gz.size() / 2)), false},
        {"too large once inflated", base64Encode(compress(bomb, true)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = decodeParticleImageData(c.text);
        if (c.decodes) {
            // The bytes must match exactly: decoding only unwraps the PNG and does not touch its
            // content.
            EXPECT_EQ(bytes, image);
        } else {
            // A failure gives an empty string, not the part that was inflated before the error.
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST_F(ParticleFileTest, MissingKeysTakeNeutralDefaults) {
    const std::string file = writePlist(
        "sparse.plist", "<key>maxParticles</key><integer>40</integer>" + real("particleLifespan", 2.0f) +
                            real("startColorRed", 0.5f) + real("angle", 90.0f) +
                            real("rotationStart", 30.0f) + real("rotationStartVariance", 10.0f));
    RefPtr<ParticleSystem> system = ParticleSystem::create(file);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getLife(), 2.0f);
    // No emission rate is given, so it comes from the other two keys: 40 particles over a life of
    // 2 seconds make 20 a second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20.0f) << "as many a second as keep it full";
    EXPECT_FLOAT_EQ(system->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::kGravity);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::kFree);
    EXPECT_FLOAT_EQ(system->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(system->getSpeed(), 0.0f);
    EXPECT_EQ(system->getGravity(), Vec2::ZERO);
    // Only red is in the file; each channel left out counts as 1.
    EXPECT_EQ(system->getStartColor(), Color4F(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(system->getEndColor(), system->getStartColor()) << "no end colour: no change";
    EXPECT_FLOAT_EQ(system->getEndSize(), ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    ASSERT_NE(system->getTexture(), nullptr) << "the soft dot stands in for a missing texture";
    // No end spin: every particle keeps its own start spin.
    system->update(1.0f);
    ASSERT_GT(system->getParticleCount(), 0u);
    std::vector<float> before;
    for (const auto& p : system->getParticles()) before.push_back(p.rotation);
    system->update(0.5f);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(system->getParticles()[i].rotation, before[i]);

    // A file cannot ask for any number of particles.
    RefPtr<ParticleSystem> huge = ParticleSystem::create(
        writePlist("huge.plist", "<key>maxParticles</key><integer>4000000000</integer>"));
    ASSERT_TRUE(huge);
    // 4000000000 does not even fit a signed 32-bit int, so it has to be limited before it is
    // stored as one.
    EXPECT_EQ(huge->getTotalParticles(), 100000);
}

TEST_F(ParticleFileTest, EveryKeyIsRead) {
    const std::string file = writePlist(
        "full.plist",
        "<key>maxParticles</key><integer>12</integer>" + real("duration", 0.5f) +
            real("emissionRate", 30.0f) +
            "<key>emitterType</key><integer>1</integer><key>positionType</key><integer>2</integer>" +
            real("particleLifespan", 1.5f) + real("particleLifespanVariance", 0.25f) + real("angle", 45.0f) +
            real("angleVariance", 5.0f) + real("speed", 70.0f) + real("speedVariance", 7.0f) +
            real("gravityx", 1.0f) + real("gravityy", -2.0f) + real("radialAcceleration", 3.0f) +
            real("radialAccelVariance", 0.5f) + real("tangentialAcceleration", 4.0f) +
            real("tangentialAccelVariance", 0.25f) + real("startParticleSize", 20.0f) +
            real("startParticleSizeVariance", 2.0f) + real("finishParticleSize", 8.0f) +
            real("finishParticleSizeVariance", 1.0f) + real("rotationStart", 10.0f) +
            real("rotationStartVariance", 1.0f) + real("rotationEnd", 50.0f) +
            real("rotationEndVariance", 3.0f) + real("startColorRed", 0.1f) + real("startColorGreen", 0.2f) +
            real("startColorBlue", 0.3f) + real("startColorAlpha", 0.4f) +
            real("startColorVarianceAlpha", 0.05f) + real("finishColorRed", 0.9f) +
            real("finishColorGreen", 0.8f) + real("finishColorBlue", 0.7f) + real("finishColorAlpha", 0.0f) +
            real("finishColorGreenVariance", 0.125f) + real("sourcePositionx", 5.0f) +
            real("sourcePositiony", 6.0f) + real("sourcePositionVariancex", 30.0f) +
            real("sourcePositionVariancey", 40.0f) + real("maxRadius", 100.0f) +
            real("maxRadiusVariance", 10.0f) + real("minRadius", 5.0f) + real("minRadiusVariance", 1.0f) +
            real("rotatePerSecond", 120.0f) + real("rotatePerSecondVariance", 12.0f) +
            "<key>blendFuncSource</key><integer>1</integer>" +
            "<key>blendFuncDestination</key><integer>771</integer>");
    RefPtr<ParticleSystem> s = ParticleSystem::create(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTotalParticles(), 12);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 30.0f);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::kRadius);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::kGrouped);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.25f);
    EXPECT_FLOAT_EQ(s->getAngleVar(), 5.0f);
    EXPECT_FLOAT_EQ(s->getSpeedVar(), 7.0f);
    // The file chooses the radius mode, yet the gravity settings are read too: both groups are
    // kept whatever the mode.
    EXPECT_EQ(s->getGravity(), Vec2(1.0f, -2.0f));
    EXPECT_FLOAT_EQ(s->getRadialAccelVar(), 0.5f);
    EXPECT_FLOAT_EQ(s->getTangentialAccel(), 4.0f);
    EXPECT_FLOAT_EQ(s->getEndSizeVar(), 1.0f);
    EXPECT_FLOAT_EQ(s->getEndSpin(), 50.0f);
    EXPECT_EQ(s->getStartColor(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    // Here the channel comes last in the key, startColorVarianceAlpha, while the green one below
    // has it before "Variance"; both orders must work.
    EXPECT_FLOAT_EQ(s->getStartColorVar().a, 0.05f);
    EXPECT_EQ(s->getEndColor(), Color4F(0.9f, 0.8f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(s->getEndColorVar().g, 0.125f) << "the other spelling of a variance";
    EXPECT_EQ(s->getSourcePosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(s->getPosVar(), Vec2(30.0f, 40.0f));
    // maxRadius is the radius a particle starts at and minRadius the one it ends at, here from 100
    // down to 5.
    EXPECT_FLOAT_EQ(s->getStartRadius(), 100.0f);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 5.0f);
    EXPECT_FLOAT_EQ(s->getEndRadiusVar(), 1.0f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecondVar(), 12.0f);
    // 1 and 771 are the OpenGL values GL_ONE and GL_ONE_MINUS_SRC_ALPHA, which together are
    // premultiplied alpha blending.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(ParticleFileTest, FilesThatAreMissingOrNotADictGiveNone) {
    // Missing keys fall back to defaults, but a file that cannot be read as a dict must give
    // nullptr, not a system made of defaults alone.
    EXPECT_EQ(ParticleSystem::create(path("missing.plist")), nullptr);
    const std::string list = path("list.plist");
    FileUtils::getInstance()->writeStringToFile(
        "<plist version=\"1.0\"><array><real>1</real></array></plist>", list);
    EXPECT_EQ(ParticleSystem::create(list), nullptr);
    const std::string broken = path("broken.plist");
    FileUtils::getInstance()->writeStringToFile("<plist version=\"1.0\"><dict><key>angle</key>", broken);
    EXPECT_EQ(ParticleSystem::create(broken), nullptr);
}

// One particle of 64 units at (320, 512), living long, drawn after a frame or two.
RefPtr<Image> drawOne(testing::PixelTest* test, ParticleSystem* system,
                      const std::function<RefPtr<Image>()>& draw) {
    (void)test;
    // With room for only one particle, no second one can lie over it and change the blended
    // colours.
    system->setTotalParticles(1);
    // At a million a second, the one place is filled by the first update, however short it is.
    system->setEmissionRate(1.0e6f);
    system->setLife(100.0f);
    system->setLifeVar(0.0f);
    // With the variances at zero the particle is exactly 64 units wide and high: around (320, 512)
    // it covers x 288..352 and y 480..544, which the sampled points rely on.
    system->setStartSize(64.0f);
    system->setStartSizeVar(0.0f);
    system->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    system->setSpeed(0.0f);
    system->setSpeedVar(0.0f);
    system->setGravity(Vec2::ZERO);
    system->setPosVar(Vec2::ZERO);
    system->setSourcePosition(Vec2::ZERO);
    system->setStartSpinVar(0.0f);
    system->setEndSpinVar(0.0f);
    system->setStartSpin(0.0f);
    system->setEndSpin(0.0f);
    system->setStartColorVar(Color4F(0, 0, 0, 0));
    system->setEndColorVar(Color4F(0, 0, 0, 0));
    system->setPosition(320, 512);
    // Drawing comes last because a particle takes its values when it is born; settings made later
    // would not reach it.
    return draw();
}

TEST_F(ParticleFileTest, TexturesComeFromBesideTheFileOrFromItsEmbeddedData) {
    // A 16 x 16 picture: green left half, blue right half.
    const std::string picture =
        png(16, 16, [](int x, int) { return x < 8 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255); });
    FileUtils::getInstance()->writeStringToFile(picture, path("beside.png"));
    struct Case {
        const char* name;
        std::string entries;
    };
    // The second case names a file that does not exist, so its texture can only come from the
    // data.
    const std::vector<Case> cases = {
        {"file beside the plist", text("textureFileName", "beside.png")},
        {"gzip data", text("textureFileName", "not-there.png") +
                          text("textureImageData", base64Encode(compress(picture, true)))},
        {"plain data without a name", text("textureImageData", base64Encode(picture))},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writePlist("textured-" + std::to_string(++n) + ".plist", c.entries);
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        // A width of 16 tells the picture from the soft dot, which is 32 wide, as the end of this
        // test shows.
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 16);
        scene()->addChild(system);
        RefPtr<Image> frame = drawOne(this, system, [this] { return drawFrame(3); });
        // The particle spans x 288..352 and its halves meet at 320, so 300 falls in the green half
        // and 340 in the blue one.
        EXPECT_TRUE(testing::colorNear(at(frame, 300, 512), Color4B(0, 255, 0, 255)));
        EXPECT_TRUE(testing::colorNear(at(frame, 340, 512), Color4B(0, 0, 255, 255)));
        // The next case draws at the same place, so this particle has to leave the scene first.
        system->removeFromParent();
    }
    // Data that does not decode leaves the soft dot.
    const std::string bad = writePlist("bad.plist", text("textureImageData", base64Encode("not an image")));
    RefPtr<ParticleSystem> system = ParticleSystem::create(bad);
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
}

TEST_F(ParticleFileTest, PremultipliedBlendingOfAStraightTextureLeavesItsClearPartsClear) {
    // Opaque red in the middle, and around it clear pixels whose colour is white: drawn as
    // premultiplied without care, the clear parts would come out as a white square.
    const std::string picture = png(16, 16, [](int x, int y) {
        // Drawn at 64 units, each pixel of the picture is 4 wide, so the red middle covers x
        // 304..336 and y 496..528.
        const bool middle = x >= 4 && x < 12 && y >= 4 && y < 12;
        return middle ? Color4B(255, 0, 0, 255) : Color4B(255, 255, 255, 0);
    });
    FileUtils::getInstance()->writeStringToFile(picture, path("ring.png"));
    RefPtr<ParticleSystem> system =
        ParticleSystem::create(writePlist("premultiplied.plist", text("textureFileName", "ring.png")));
    ASSERT_TRUE(system);
    system->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    scene()->addChild(system.get());
    RefPtr<Image> frame = drawOne(this, system.get(), [this] { return drawFrame(3); });
    EXPECT_TRUE(testing::colorNear(at(frame, 320, 512), Color4B(255, 0, 0, 255)));
    // This point is 4 units in from the particle's left and upper edges, on the clear white
    // pixels, so the black background must show.
    EXPECT_TRUE(testing::colorNear(at(frame, 292, 540), Color4B(0, 0, 0, 255)));

    // Additive: half-transparent red over blue adds half the red.
    auto* back = LayerColor::create(Color4B(0, 0, 255, 255));
    scene()->addChild(back, -1);
    system->setBlendAdditive(true);
    system->setStartColor(Color4F(1, 1, 1, 0.5f));
    // The end colour is set as well, so that the particle does not change colour while it ages.
    system->setEndColor(Color4F(1, 1, 1, 0.5f));
    // The living particle still has the colour it was born with, so the system is emptied for a
    // new one to take the half-transparent white.
    system->resetSystem();
    frame = drawFrame(3);
    // Half of 255 is 127.5, which comes out as 128 in red, while the blue behind stays whole.
    EXPECT_TRUE(testing::colorNear(at(frame, 320, 512), Color4B(128, 0, 255, 255)));
    EXPECT_TRUE(testing::colorNear(at(frame, 292, 540), Color4B(0, 0, 255, 255)));
}

TEST_F(ParticleFileTest, TheGamesParticleFilesLoad) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(MAHO_SOURCE_PARTICLES_DIR)) {
        if (entry.path().extension() == ".plist") files.push_back(entry.path());
    }
    // An empty folder would let the loop below pass without checking a single file.
    ASSERT_FALSE(files.empty());
    // Built resources hold the textures beside the files: there every file must find its own.
    const bool built = fs::is_directory(MAHO_BUILT_PARTICLES_DIR);
    for (const fs::path& source : files) {
        SCOPED_TRACE(source.filename().string());
        // The names come from the source folder even when the built one is used, so a file that
        // did not make it into the built resources fails here.
        const fs::path file = built ? fs::path(MAHO_BUILT_PARTICLES_DIR) / source.filename() : source;
        RefPtr<ParticleSystem> system = ParticleSystem::create(file.string());
        ASSERT_TRUE(system);
        EXPECT_GT(system->getTotalParticles(), 0);
        EXPECT_GT(system->getLife(), 0.0f);
        EXPECT_GT(system->getEmissionRate(), 0.0f);
        ASSERT_NE(system->getTexture(), nullptr);
        if (built) {
            // The texture is never null, as the soft dot stands in for a missing one; the folder
            // in the cache key shows that a real file was found.
            EXPECT_NE(system->getTexture()->getCacheKey().find("/particle/"), std::string::npos);
        }
        // Sixty steps make up one second, after which each file must still have a living particle.
        for (int i = 0; i < 60; ++i) system->update(1.0f / 60.0f);
        EXPECT_GT(system->getParticleCount(), 0u);
    }
}

}  // namespace
}  // namespace eng
