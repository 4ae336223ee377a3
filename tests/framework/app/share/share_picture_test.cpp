// The share picture: the band of a drawn node scaled to 480 units, cut to the node, and saved as a
// PNG without alpha that replaces the old picture whole or leaves it alone.
#include "framework/app/share/share_picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/platform/read_only_folder.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ccx::CCxSharePicture;
using eng::Color4B;
using eng::Rect;
using eng::testing::colorNear;
using platform_test::readFile;
using platform_test::TempFolder;

// Checks the share picture in its two steps: captureBand turns a rectangle of a node into an
// image, and save writes an image under a fixed name into a folder. The capture tests draw stripes
// of these colours, so that a few sampled pixels show which part of the node landed where.
// clipBand and getPath are plain calculations and are tested without a window. The save tests look
// at the folder's listing and at the old file's contents after successes and failures, so a
// leftover temporary file or a damaged picture would show.
const Color4B kGrey(50, 50, 50, 255), kGreen(0, 200, 0, 255), kRed(220, 0, 0, 255),
    kWhite(255, 255, 255, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

// Sorted, because a directory iterator gives its entries in no fixed order and the tests compare
// whole lists.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SharePictureTest : public eng::testing::PixelTest {
  protected:
    // A tall screen's worth of stripes: grey below y 210, green to 690, red to 1170, white above;
    // a blue square at the left of the green from y 210 to 310, a yellow one at the right of the red.
    static eng::Node* stripes(float height) {
        // The stripes are the same whatever the height; only the content size changes. On a node
        // 1024 high the red layer still runs up to y 1170, so the capture itself has to stop at
        // the node's edge.
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(640, height));
        auto add = [node](const Color4B& color, float x, float y, float w, float h) {
            auto* layer = eng::LayerColor::create(color, w, h);
            layer->setPosition(x, y);
            node->addChild(layer);
        };
        add(kGrey, 0, 0, 640, 210);
        add(kGreen, 0, 210, 640, 480);
        add(kRed, 0, 690, 640, 480);
        add(kWhite, 0, 1170, 640, 110);
        // The squares are added last because later children are drawn over earlier ones at the
        // same depth.
        add(kBlue, 0, 210, 100, 100);
        add(kYellow, 540, 1070, 100, 100);
        return node;
    }
};

TEST_F(SharePictureTest, TheBandIsCutOutAndScaledTo480UnitsWide) {
    eng::RefPtr<eng::Node> node = stripes(1280);
    eng::RefPtr<eng::Image> picture = CCxSharePicture::captureBand(node.get(), Rect(0, 210, 640, 960));
    ASSERT_TRUE(picture);
    // The scale is 480 / 640 = 0.75, so the 960 units of height become 720 rows.
    EXPECT_EQ(picture->getWidth(), 480);
    EXPECT_EQ(picture->getHeight(), 720);
    struct Probe {
        int x, y;  // picture pixels, rows from the top
        Color4B color;
    };
    // Scale 0.75: the band's top (y 1170) is row 0, the red-green border (y 690) row 360.
    const Probe probes[] = {
        {240, 0, kRed},   {240, 350, kRed},   {240, 370, kGreen}, {240, 719, kGreen},
        {30, 700, kBlue}, {100, 700, kGreen}, {450, 20, kYellow}, {380, 20, kRed},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(colorNear(picture->getPixel(p.x, p.y), p.color, 3)) << p.x << ", " << p.y;
    }
    // Other widths keep the aspect ratio.
    eng::RefPtr<eng::Image> square = CCxSharePicture::captureBand(node.get(), Rect(0, 210, 100, 100), 300);
    // The band is exactly the blue square, enlarged three times from 100 to 300, so its middle has
    // to be blue.
    ASSERT_TRUE(square);
    EXPECT_EQ(square->getWidth(), 300);
    EXPECT_EQ(square->getHeight(), 300);
    EXPECT_TRUE(colorNear(square->getPixel(150, 150), kBlue));
}

TEST_F(SharePictureTest, ABandPastTheNodeIsCutToItAndNothingOutsideIsInvented) {
    eng::RefPtr<eng::Node> node = stripes(1024);  // a 640 x 1024 screen: the white stripe is gone
    // The round band of such a screen reaches 18 units past its top.
    eng::RefPtr<eng::Image> picture = CCxSharePicture::captureBand(node.get(), Rect(0, 82, 640, 960));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 480);
    // The node ends at y 1024, so 1024 - 82 = 942 units remain; 942 * 0.75 = 706.5 comes out as
    // 707 rows.
    EXPECT_EQ(picture->getHeight(), 707);  // 942 units of the node at 0.75
    // Row 0 is now the node's top edge at y 1024, which lies in the red stripe.
    EXPECT_TRUE(colorNear(picture->getPixel(240, 0), kRed, 3));
    EXPECT_TRUE(colorNear(picture->getPixel(240, 706), kGrey, 3));
    // (240, 706 - (210 - 82) * 0.75) is on the grey-green border; just above it is green.
    EXPECT_TRUE(colorNear(picture->getPixel(240, 600), kGreen, 3));

    // A null image is the answer when there is nothing to draw: a band wholly above the node, a
    // band without width, a picture width of zero, and no node.
    EXPECT_EQ(CCxSharePicture::captureBand(node.get(), Rect(0, 2000, 640, 100)), nullptr);
    EXPECT_EQ(CCxSharePicture::captureBand(node.get(), Rect(0, 0, 0, 100)), nullptr);
    EXPECT_EQ(CCxSharePicture::captureBand(node.get(), Rect(0, 0, 640, 100), 0), nullptr);
    EXPECT_EQ(CCxSharePicture::captureBand(nullptr, Rect(0, 0, 640, 100)), nullptr);
}

TEST(SharePictureBandTest, BandsAreCutToTheNode) {
    struct Case {
        Rect band, cut;
    };
    const eng::Size size(640, 1024);
    // A side that is cut moves only its own edge. The band from y 82 to 1042 loses 18 at the top
    // and keeps its origin, while the one from -20 starts at 0 and loses 20 of its height. From x
    // -40 to 680, 40 go on each side. Touching the edge is not overlap and gives the empty
    // rectangle.
    const Case cases[] = {
        {Rect(0, 82, 640, 960), Rect(0, 82, 640, 942)},        // past the top
        {Rect(0, -20, 640, 100), Rect(0, 0, 640, 80)},         // past the bottom
        {Rect(-40, 10, 720, 10), Rect(0, 10, 640, 10)},        // past both sides
        {Rect(100, 100, 200, 300), Rect(100, 100, 200, 300)},  // inside
        {Rect(0, 1024, 640, 10), Rect()},                      // only touching
        {Rect(700, 0, 10, 10), Rect()},                        // outside
    };
    for (const Case& c : cases) {
        const Rect cut = CCxSharePicture::clipBand(c.band, size);
        EXPECT_TRUE(cut.equals(c.cut))
            << c.band.origin.x << "," << c.band.origin.y << " " << c.band.size.width << "x"
            << c.band.size.height << " gave " << cut.origin.x << "," << cut.origin.y << " " << cut.size.width
            << "x" << cut.size.height;
    }
}

// Trailing separators are folded into one, and the root folder keeps its own. An empty folder has
// to give an empty path, since adding a separator to it would name a file in the root.
TEST(SharePicturePathTest, OneSeparatorWhateverTheFolderEndsWith) {
    EXPECT_EQ(CCxSharePicture::getPath("/data/cache"), "/data/cache/tarnwick_solvenir_ss.png");
    EXPECT_EQ(CCxSharePicture::getPath("/data/cache/"), "/data/cache/tarnwick_solvenir_ss.png");
    EXPECT_EQ(CCxSharePicture::getPath("/data/cache//"), "/data/cache/tarnwick_solvenir_ss.png");
    EXPECT_EQ(CCxSharePicture::getPath("/"), "/tarnwick_solvenir_ss.png");
    EXPECT_EQ(CCxSharePicture::getPath(""), "");
}

class SharePictureSaveTest : public eng::testing::PixelTest {
  protected:
    static eng::RefPtr<eng::Image> picture(const Color4B& color) {
        eng::RefPtr<eng::Image> image = eng::Image::create();
        image->initWithColor(480, 120, color);
        image->setPixel(0, 0, Color4B(10, 20, 30, 0));  // transparent: gone in a picture without alpha
        return image;
    }
    // Gives null when the file cannot be read as an image, so a caller can assert on the result.
    static eng::RefPtr<eng::Image> load(const std::string& path) {
        eng::RefPtr<eng::Image> image = eng::Image::create();
        if (!image->initWithImageFile(path)) return nullptr;
        return image;
    }
    TempFolder folder;
};

TEST_F(SharePictureSaveTest, TheNewPictureReplacesTheOldOneWholeAsAnOpaquePng) {
    const std::string dir = folder.file("cache");
    fs::create_directories(dir);
    // The old file is not an image, so a successful load afterwards proves that its contents were
    // replaced.
    folder.write("cache/tarnwick_solvenir_ss.png", "the previous share");
    // The temporary reference returned by picture lives to the end of the full expression, so the
    // raw pointer stays valid throughout save.
    const std::string path = CCxSharePicture::save(picture(kGreen).get(), dir + "/");
    EXPECT_EQ(path, dir + "/tarnwick_solvenir_ss.png");
    eng::RefPtr<eng::Image> saved = load(path);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->hasAlpha());
    EXPECT_EQ(saved->getWidth(), 480);
    EXPECT_EQ(saved->getHeight(), 120);
    EXPECT_TRUE(colorNear(saved->getPixel(200, 60), kGreen));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"tarnwick_solvenir_ss.png"}) << "no temporary file left";

    // An empty path reports failure: no image, no folder name, and a folder that does not exist.
    // The two later calls use red, so a stray write over the green picture would be seen below.
    EXPECT_EQ(CCxSharePicture::save(nullptr, dir), "");
    EXPECT_EQ(CCxSharePicture::save(picture(kRed).get(), ""), "");
    EXPECT_EQ(CCxSharePicture::save(picture(kRed).get(), folder.file("missing")), "");
    EXPECT_TRUE(colorNear(load(path)->getPixel(200, 60), kGreen)) << "refused saves leave the picture alone";
}

TEST_F(SharePictureSaveTest, AFailedSaveKeepsTheOldPicture) {
    const std::string dir = folder.file("cache");
    fs::create_directories(dir);
    const std::string path = CCxSharePicture::save(picture(kGreen).get(), dir);
    ASSERT_FALSE(path.empty());
    const std::string before = readFile(path);
    {
        platform_test::ReadOnlyFolder readOnly(dir);
        // Some users, such as root, can write in spite of the folder's permissions, and then the
        // failure cannot be provoked. The skip returns from the whole test, so the case further
        // down is not run there either.
        if (!readOnly.isReadOnly()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        EXPECT_EQ(CCxSharePicture::save(picture(kRed).get(), dir), "");
    }
    // Comparing the bytes shows that the old file was not even rewritten with an equal picture.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"tarnwick_solvenir_ss.png"});

    // A folder in the picture's place: the rename fails, the folder and its file stay.
    const std::string other = folder.file("other");
    fs::create_directories(other + "/tarnwick_solvenir_ss.png");
    // A file inside makes sure the folder is not empty, so it cannot be quietly removed to make
    // room for the picture.
    folder.write("other/tarnwick_solvenir_ss.png/keep", "kept");
    EXPECT_EQ(CCxSharePicture::save(picture(kRed).get(), other), "");
    EXPECT_EQ(readFile(other + "/tarnwick_solvenir_ss.png/keep"), "kept");
    // The single name also shows that the temporary file was cleared away after the failed rename.
    EXPECT_EQ(namesIn(other), std::vector<std::string>{"tarnwick_solvenir_ss.png"});
}

TEST_F(SharePictureSaveTest, ALinkInThePicturesPlaceIsReplacedNotWrittenThrough) {
    const std::string dir = folder.file("cache");
    fs::create_directories(dir);
    folder.write("precious", "not a picture");
    // Opening this path for writing would follow the link and overwrite the file it points to. A
    // rename over it replaces the link itself, which leaves that file as it was.
    ASSERT_EQ(::symlink(folder.file("precious").c_str(), (dir + "/tarnwick_solvenir_ss.png").c_str()), 0);
    const std::string path = CCxSharePicture::save(picture(kGreen).get(), dir);
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readFile(folder.file("precious")), "not a picture");
    ASSERT_TRUE(load(path));
}

}  // namespace
