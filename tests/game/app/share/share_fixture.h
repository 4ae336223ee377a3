// Games played through the rules on a private progress, the string tables of either language, a
// recording bridge, and (for the pictures) a hidden 640 x 1280 window with a screen of stripes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "game/match/maho_hand_analyst.h"
#include "platform/common/platform_access.h"
#include "tests/game/match/box_fixture.h"
#include "tests/game/progress/game_fixture.h"
#include "tests/platform/common/recording_bridge.h"
#include "tests/platform/temp_folder.h"

namespace share_test {

/// Boxes of distinct koma (`maho hands` gives their hands and scores):
/// kRich: I.Clan (50) and I.Lineage (260), koma 143; kOneHand: I.Guild (40), koma 161;
/// kNoHand1 and kNoHand2: no hand, koma 143 and 157.
inline CxMahoBox boxOf(const int (&cells)[9][3]) {
    CxMahoBox box;
    for (int i = 0; i < 9; ++i) {
        box.cells[i] = CxMahoKoma(static_cast<uint8_t>(cells[i][0]), static_cast<uint8_t>(cells[i][1]),
                                  static_cast<uint8_t>(cells[i][2]));
    }
    return box;
}
inline const CxMahoBox kRich = boxOf(
    {{1, 0, 4}, {2, 2, 1}, {4, 0, 0}, {3, 2, 4}, {2, 0, 3}, {4, 1, 0}, {0, 0, 5}, {2, 1, 5}, {4, 3, 0}});
inline const CxMahoBox kOneHand = boxOf(
    {{4, 1, 8}, {4, 1, 4}, {1, 1, 2}, {0, 2, 6}, {3, 0, 6}, {2, 0, 5}, {1, 0, 0}, {0, 2, 5}, {3, 3, 2}});
inline const CxMahoBox kNoHand1 = boxOf(
    {{2, 3, 5}, {3, 3, 6}, {0, 2, 3}, {1, 3, 2}, {2, 0, 8}, {1, 2, 4}, {3, 2, 5}, {2, 0, 1}, {0, 0, 7}});
inline const CxMahoBox kNoHand2 = boxOf(
    {{2, 2, 4}, {2, 2, 5}, {4, 1, 6}, {3, 0, 8}, {0, 3, 5}, {4, 0, 6}, {3, 1, 6}, {4, 0, 3}, {0, 3, 7}});

/// The rooms the tests play: the farm (one round) and the pub (two rounds).
inline constexpr uint32_t kFarm = 6;
inline constexpr uint32_t kPub = 1;

inline const std::string kResources = MAHO_TEST_RESOURCES_DIR;

/// Loads the three string tables of a language as the start-up does, and renames the hands.
inline bool loadLanguage(bool japanese) {
    ccx::CCxStringResource::destroy();
    bool loaded = true;
    for (const char* table : {"string", "string_ui", "string_room"}) {
        loaded = ccx::CCxStringResource::ref()->load(kResources + "/string/" + table +
                                                     (japanese ? "-ja" : "") + ".xml") &&
                 loaded;
    }
    CxMahoHandAnalyst::ref()->rebuildNames();
    return loaded;
}

class ShareTest : public testing_progress::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(loadLanguage(false)) << "string tables missing under " << kResources;
        bridge.cacheDir = cache.path();
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
    }
    void TearDown() override {
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        ccx::CCxStringResource::destroy();
        CxMahoHandAnalyst::ref()->rebuildNames();
        GameTest::TearDown();
    }

    /// A game in a room with one round played on the boxes of seats 0..3.
    eng::RefPtr<CxMahoGame> gameWithRound(uint32_t roomId, const CxMahoBox& s0, const CxMahoBox& s1,
                                          const CxMahoBox& s2, const CxMahoBox& s3) {
        eng::RefPtr<CxMahoGame> game = startedGame(roomId);
        playBoxes(*game, s0, s1, s2, s3);
        return game;
    }
    void playBoxes(CxMahoGame& game, const CxMahoBox& s0, const CxMahoBox& s1, const CxMahoBox& s2,
                   const CxMahoBox& s3) {
        testing_progress::Deal deal;
        deal.boxes[0] = s0;
        deal.boxes[1] = s1;
        deal.boxes[2] = s2;
        deal.boxes[3] = s3;
        playDeal(game, deal);
    }

    /// What `sendMsg` wraps a text in, in the loaded language.
    static std::string wrapped(const std::string& text) {
        return ccx::CCxGetStr("sns_tag") + "\n" + text + "\n" + ccx::CCxGetStr("market_url_and");
    }

    platform_test::TempFolder cache;
    platform_test::RecordingBridge bridge;
};

/// As ShareTest, with a hidden window of 640 x 1280 pixels: the design (640 x 1024 with a bottom
/// band of 100) grows to 640 x 1280, the active centre is at y 690, so the round band runs from
/// 210 to 1170 and the award band from 360 to 1140. The running scene shows stripes with edges
/// on those lines: grey, magenta from 210, green from 360, red from 690, cyan from 1140, white
/// from 1170.
class SharePictureTest : public ShareTest {
  protected:
    void SetUp() override {
        ShareTest::SetUp();
        static eng::GLViewImpl* const headless = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            eng::GLViewImpl* v = eng::GLViewImpl::createHeadless("share-tests", eng::Size(640, 1280));
            if (v) v->retain();
            return v;
        }();
        ASSERT_NE(headless, nullptr) << "no headless window";
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        director->setOpenGLView(headless);
        ASSERT_TRUE(ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100));
        scene = eng::Scene::create();
        struct Stripe {
            eng::Color4B color;
            float bottom, top;
        };
        for (const Stripe& s :
             {Stripe{kGrey, 0, 210}, Stripe{kMagenta, 210, 360}, Stripe{kGreen, 360, 690},
              Stripe{kRed, 690, 1140}, Stripe{kCyan, 1140, 1170}, Stripe{kWhite, 1170, 1280}}) {
            auto* layer = eng::LayerColor::create(s.color, 640, s.top - s.bottom);
            layer->setPosition(0, s.bottom);
            scene->addChild(layer);
            if (s.bottom == 360) green = layer;
        }
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        ShareTest::TearDown();
    }

    static eng::RefPtr<eng::Image> load(const std::string& path) {
        eng::RefPtr<eng::Image> image = eng::Image::create();
        if (!image->initWithImageFile(path)) return nullptr;
        return image;
    }

    static inline const eng::Color4B kGrey{60, 60, 60, 255}, kMagenta{200, 0, 200, 255},
        kGreen{0, 200, 0, 255}, kRed{220, 0, 0, 255}, kCyan{0, 200, 200, 255}, kWhite{255, 255, 255, 255},
        kBlue{0, 0, 255, 255};
    eng::Scene* scene = nullptr;
    eng::LayerColor* green = nullptr;
};

}  // namespace share_test
