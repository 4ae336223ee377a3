// The built interface art: nine-slice frames against the insets the screens stretch them with,
// icons against the buttons they lie on, greys where the screens tint, the area maps against the
// area table, and the particle files against the engine's key set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "game/match/maho_area.h"
#include "game/match/maho_room.h"
#include "tools/assets/common/image.h"
#include "tools/assets/common/koma_compose.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/contact/nine_slices.h"

namespace fs = std::filesystem;

namespace {

const std::string kResources = MAHO_TEST_RESOURCES_DIR;

// Every frame of every built sheet, at its untrimmed size, with the sheet that holds it.
struct AllFrames {
    assets::FrameSet frames;
    std::map<std::string, std::string> sheetOf;
};

const AllFrames& allFrames() {
    static const AllFrames all = [] {
        AllFrames a;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(kResources, ec)) {
            if (e.path().extension() != ".plist" || e.path().filename() == "config_app.plist") continue;
            assets::SheetInfo info;
            std::string error;
            assets::Image texture;
            if (!assets::readSheetPlist(e.path().string(), info, error) ||
                !assets::readPng((e.path().parent_path() / info.textureFileName).string(), texture))
                continue;
            for (const auto& [name, f] : info.frames) {
                a.frames[name] = assets::extractFrame(texture, f);
                a.sheetOf[name] = e.path().stem().string();
            }
        }
        return a;
    }();
    return all;
}

const assets::Image* frame(const std::string& name) {
    const auto& f = allFrames().frames;
    const auto it = f.find(name);
    return it == f.end() ? nullptr : &it->second;
}

// The largest difference of one channel (alpha, or colour weighted by alpha) between two pixels.
int pixelStep(assets::Rgba a, assets::Rgba b) {
    auto w = [](assets::Rgba p, uint8_t c) { return c * p.a / 255; };
    return std::max({std::abs(a.a - b.a), std::abs(w(a, a.r) - w(b, b.r)), std::abs(w(a, a.g) - w(b, b.g)),
                     std::abs(w(a, a.b) - w(b, b.b))});
}

// What stretching does to a frame: the centre rectangle grows both ways, the strips above and
// below it grow sideways. Whatever lies there must be plain (gradients are fine), or a corner or
// an ornament would be smeared when the frame grows.
TEST(NineSliceArtTest, InsetsLieInsideTheFrameAndTheStretchedPartsArePlain) {
    constexpr int kStep = 12;  // a gradient moves a few levels per pixel; an edge moves far more
    for (const assets::NineSliceUse& use : assets::kNineSliceUses) {
        const auto& in = use.insets;
        SCOPED_TRACE(std::string(use.frame) + " with the centre (" + std::to_string(in.x) + ", " +
                     std::to_string(in.y) + ", " + std::to_string(in.w) + ", " + std::to_string(in.h) + ")");
        const assets::Image* f = frame(use.frame);
        ASSERT_NE(f, nullptr);
        // Every border is at least one pixel, so the centre never reaches the frame's edge.
        EXPECT_GE(in.x, 1);
        EXPECT_GE(in.y, 1);
        EXPECT_LT(in.x + in.w, f->width);
        EXPECT_LT(in.y + in.h, f->height);
        int worstAcross = 0, worstDown = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = in.x; x + 1 < in.x + in.w; ++x)
                worstAcross = std::max(worstAcross, pixelStep(f->at(x, y), f->at(x + 1, y)));
        for (int y = in.y; y + 1 < in.y + in.h; ++y)
            for (int x = in.x; x < in.x + in.w; ++x)
                worstDown = std::max(worstDown, pixelStep(f->at(x, y), f->at(x, y + 1)));
        EXPECT_LE(worstAcross, kStep) << "a column that is stretched sideways holds an edge";
        EXPECT_LE(worstDown, kStep) << "a row of the centre that is stretched downwards holds an edge";
    }
}

TEST(ButtonArtTest, IconsCoverTheButtonAndFitTheSmallOne) {
    const assets::Image* big = frame("gu_btn_back.png");
    const assets::Image* small = frame("gu_btn_back_s.png");
    ASSERT_TRUE(big && small);
    // An icon is laid over a button from its lower-left corner: it must have the button's size,
    // and both buttons share it, since the same icons go on both.
    EXPECT_EQ(std::pair(small->width, small->height), std::pair(big->width, big->height));
    std::set<std::string> icons;
    for (const auto& [name, img] : allFrames().frames)
        if (name.rfind("gu_btn_icon_", 0) == 0) icons.insert(name);
    for (uint32_t i = 0; i < uint32_t(CxMahoRoom::getCount()); ++i) {
        const std::string icon = CxMahoRoom::getWithIndex(i)->getIconName();
        EXPECT_TRUE(icons.count(icon)) << icon << " is missing";
    }
    for (const std::string& name : icons) {
        SCOPED_TRACE(name);
        const assets::Image& icon = allFrames().frames.at(name);
        ASSERT_EQ(std::pair(icon.width, icon.height), std::pair(big->width, big->height));
        // The solid part of the glyph stays on the small, round button.
        int outside = 0, solid = 0;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                if (icon.at(x, y).a > 160) {
                    ++solid;
                    outside += small->at(x, y).a < 128;
                }
        EXPECT_GT(solid, 150) << "no glyph";
        EXPECT_EQ(outside, 0) << "the glyph reaches past the small button";
    }
}

// Frames that the screens tint: in greys, or the tint would mix with a colour of their own.
TEST(TintedArtTest, FramesTheScreensTintAreGrey) {
    std::vector<std::string> tinted = {"gu_btn_back.png",
                                       "gu_btn_back_s.png",
                                       "gu_btn_back_b.png",
                                       "gu_btn_back_star_fx.png",
                                       "gu_label_frame9.png",
                                       "gu_label_frame9_2.png",
                                       "gu_label_frame9_4.png",
                                       "gu_label_frame9_edge.png",
                                       "gu_label_frame9_edge2.png",
                                       "gu_popup2_frame9.png",
                                       "gu_ribbon_frame9_1.png",
                                       "gu_ribbon_frame9_2.png",
                                       "gu_icon_euphoria.png",
                                       "gu_icon_clausa.png",
                                       "gu_icon_ring_120.png",
                                       "gu_icon_ring_180.png",
                                       "gu_icon_master.png",
                                       "gu_res_crown.png",
                                       "gu_res_crown_25.png",
                                       "gu_human00.png",
                                       "gu_human01.png",
                                       "gu_guide_arrow.png",
                                       "gu_fx_halo01.png",
                                       "cu_icon_base.png",
                                       "cu_icon_base_fx.png",
                                       "gu_back01_frame.png",
                                       "gu_back02_quad.png",
                                       "gu_back03.png",
                                       "tu_back01.png",
                                       "aw_unicorn.png",
                                       "gu_res_line_back_l.png",
                                       "gu_res_line_back_r.png"};
    for (const auto& [name, img] : allFrames().frames)
        if (name.rfind("gu_btn_icon_", 0) == 0) tinted.push_back(name);
    for (const std::string& name : tinted) {
        SCOPED_TRACE(name);
        const assets::Image* f = frame(name);
        ASSERT_NE(f, nullptr);
        int coloured = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) {
                const assets::Rgba p = f->at(x, y);
                // The result rows' backs are pale, with a faint warm cast of their own.
                const int allowed = name.rfind("gu_res_line", 0) == 0 ? 24 : 6;
                coloured += p.a > 16 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > allowed;
            }
        EXPECT_EQ(coloured, 0);
    }
}

TEST(AreaMapTest, EveryButtonOfAnAreaStandsOnItsMap) {
    for (int i = 0; i < CxMahoArea::getCount(); ++i) {
        const CxMahoArea::Area& area = *CxMahoArea::getWithIndex(uint32_t(i));
        SCOPED_TRACE(area.key);
        assets::Image map;
        ASSERT_TRUE(assets::readPng(kResources + "/" + area.getMapImageName(), map));
        // Scaled, the map spans about the width of the design screen (640), so that the buttons
        // and their captions keep to the screen.
        EXPECT_NEAR(map.width * area.mapScale, 640.0f, 24.0f);
        EXPECT_LE(map.height * area.mapScale, 640.0f);
        auto inside = [&](float x, float y) { return x > 0 && y > 0 && x < map.width && y < map.height; };
        // Where a button stands the map shows a place: inked pixels close by.
        auto inked = [&](float x, float y) {
            int n = 0;
            for (int dy = -40; dy <= 40; ++dy)
                for (int dx = -40; dx <= 40; ++dx) n += map.at(int(x) + dx, int(y) + dy).a > 80;
            return n;
        };
        int places = 0;
        for (const auto& r : area.rooms) {
            if (r.roomId < 0) break;
            EXPECT_TRUE(inside(r.x, r.y)) << "room " << r.roomId;
            EXPECT_GT(inked(r.x, r.y), 2000) << "room " << r.roomId;
            ++places;
        }
        for (const auto& g : area.gates) {
            if (g.areaId < 0) break;
            EXPECT_TRUE(inside(g.x, g.y)) << "gate to " << g.areaId;
            ++places;
        }
        for (const auto& b : area.bonuses) {
            if (b.kind < 0) break;
            EXPECT_TRUE(inside(b.x, b.y)) << "bonus " << b.kind;
            EXPECT_NE(frame(b.icon), nullptr) << b.icon;
            ++places;
        }
        EXPECT_GT(places, 0);
    }
}

TEST(SheetPlacementTest, ScreensFindTheirFramesInTheSheetsTheyLoad) {
    // The gate splash loads its own sheet only; the title adds ui_title to ui_game, the award
    // ui_award; everything the match screen draws comes from ui_game.
    const struct {
        const char* frame;
        const char* sheet;
    } placed[] = {
        {"ui_splash_above.png", "ui_splash"}, {"ui_splash_below.png", "ui_splash"},
        {"tu_back01.png", "ui_title"},        {"tu_panel_title.png", "ui_title"},
        {"aw_unicorn.png", "ui_award"},       {"gu_back03.png", "ui_game"},
        {"gu_menu_panel.png", "ui_game"},     {"cu_deco_frame9_1.png", "ui_game"},
        {"gu_back02_quad.png", "ui_game"},    {"gu_popup2_frame9.png", "ui_game"},
        {"cu_panel_status.png", "ui_game"},   {"gu_guide_arrow.png", "ui_game"},
    };
    for (const auto& p : placed) {
        const auto it = allFrames().sheetOf.find(p.frame);
        ASSERT_NE(it, allFrames().sheetOf.end()) << p.frame;
        EXPECT_EQ(it->second, p.sheet) << p.frame;
    }
}

TEST(ParticleFileTest, EveryFileHasTheKeySetANumberForEachAndATexture) {
    const char* numeric[] = {"maxParticles",
                             "duration",
                             "emitterType",
                             "angle",
                             "angleVariance",
                             "speed",
                             "speedVariance",
                             "gravityx",
                             "gravityy",
                             "radialAcceleration",
                             "radialAccelVariance",
                             "tangentialAcceleration",
                             "tangentialAccelVariance",
                             "particleLifespan",
                             "particleLifespanVariance",
                             "startParticleSize",
                             "startParticleSizeVariance",
                             "finishParticleSize",
                             "finishParticleSizeVariance",
                             "rotationStart",
                             "rotationStartVariance",
                             "rotationEnd",
                             "rotationEndVariance",
                             "startColorRed",
                             "startColorGreen",
                             "startColorBlue",
                             "startColorAlpha",
                             "finishColorRed",
                             "finishColorGreen",
                             "finishColorBlue",
                             "finishColorAlpha",
                             "sourcePositionx",
                             "sourcePositiony",
                             "sourcePositionVariancex",
                             "sourcePositionVariancey",
                             "maxRadius",
                             "maxRadiusVariance",
                             "minRadius",
                             "rotatePerSecond",
                             "rotatePerSecondVariance",
                             "blendFuncSource",
                             "blendFuncDestination"};
    int files = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kResources + "/particle", ec)) {
        if (e.path().extension() != ".plist") continue;
        SCOPED_TRACE(e.path().filename().string());
        ++files;
        const eng::ValueMap p = eng::readPlistFile(e.path().string());
        ASSERT_FALSE(p.empty());
        for (const char* key : numeric) {
            ASSERT_TRUE(p.count(key)) << key;
            const auto type = p.at(key).getType();
            EXPECT_TRUE(type == eng::Value::Type::kInteger || type == eng::Value::Type::kDouble) << key;
        }
        // The texture is a PNG beside the file.
        ASSERT_TRUE(p.count("textureFileName"));
        assets::Image texture;
        EXPECT_TRUE(
            assets::readPng((e.path().parent_path() / p.at("textureFileName").asString()).string(), texture));
        // The system shows something: particles live, and one that stops emits at least a few.
        const double life = p.at("particleLifespan").asDouble(), duration = p.at("duration").asDouble();
        const int most = p.at("maxParticles").asInt();
        EXPECT_GT(life, 0);
        EXPECT_GT(most, 0);
        EXPECT_TRUE(duration == -1 || duration > 0);
        if (duration > 0) {
            EXPECT_GE(most / life * duration, 10.0) << "emits almost nothing before it stops";
        }
        for (const char* alpha : {"startColorAlpha", "finishColorAlpha"}) {
            EXPECT_GE(p.at(alpha).asDouble(), 0);
            EXPECT_LE(p.at(alpha).asDouble(), 1);
        }
        EXPECT_GT(p.at("startColorAlpha").asDouble(), 0) << "born invisible";
    }
    EXPECT_GE(files, 9);
}

}  // namespace
