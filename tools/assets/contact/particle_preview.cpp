// A small particle simulator for the contact sheet: gravity and radius emitters with the keys of
// the engine's particle files, stepped at 60 frames a second with a fixed random seed.
#include "tools/assets/contact/particle_preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "tools/assets/contact/image_ops.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

// Draws one row for each .plist file in the particle folder: its name, its texture, and panels
// showing the running system at fixed moments. particlePreview reads a file into an Emitter, picks
// the Stage whose name matches, and calls simulate once per panel. simulate gives birth to
// Particle values, steps them until they die, and hands the survivors to drawParticle, which
// blends them into the panel. No state passes between panels: simulate seeds its own generator and
// starts from zero, so a later panel replays the same history and runs it further.
constexpr int kMargin = 30;
constexpr int kPanel = 300;
const Rgba kBack{43, 40, 48, 255};
const Rgba kInk{236, 232, 240, 255};
const Rgba kDim{160, 150, 170, 255};

struct Emitter {
    eng::ValueMap v;
    // An absent key gives the fallback, so a variance left out of the file means no variation. A
    // caller can pass a fallback such as -1 to tell a missing value from a real 0.
    double get(const char* key, double fallback = 0) const {
        const auto it = v.find(key);
        return it == v.end() ? fallback : it->second.asDouble();
    }
};

struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;  // gravity mode: position relative to the source, velocity
    float angle = 0, radius = 0, dRadius = 0, dAngle = 0;  // radius mode
    // life counts down the seconds that remain. The d values are changes per second, fixed at
    // birth so that the finish values are reached as life runs out.
    float size = 0, dSize = 0, rot = 0, dRot = 0, life = 0;
    float c[4] = {}, dc[4] = {};
    float ox = 0, oy = 0;  // where the source was when it was born
};

// The blend the screens give each system (most switch to premultiplied alpha in code).
enum class Blend { kNormal, kAdditive, kPremultiplied };

// A particle quad drawn with the texture tinted by its colour and turned by its rotation.
void drawParticle(Image& dst, const Image& tex, float cx, float cy, float size, float rotDeg, const float* c,
                  Blend blend) {
    // The size limit also keeps the division by size below away from zero.
    if (size < 0.5f || tex.empty()) return;
    const float half = size / 2, r = rotDeg * 3.14159265f / 180;
    const float cs = std::cos(r), sn = std::sin(r);
    // A turned square reaches half its diagonal from its centre, about 1.414 times half its side,
    // so 1.42 covers any rotation: size 100 gives a box of 71 each way. The loops clip the box to
    // the picture, so a particle may lie partly or wholly outside it.
    const int x0 = int(std::floor(cx - half * 1.42f)), x1 = int(std::ceil(cx + half * 1.42f));
    const int y0 = int(std::floor(cy - half * 1.42f)), y1 = int(std::ceil(cy + half * 1.42f));
    for (int y = std::max(0, y0); y < std::min(dst.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(dst.width, x1); ++x) {
            // Back into the texture: undo the clockwise rotation.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float u = (dx * cs + dy * sn) / size + 0.5f, v = (-dx * sn + dy * cs) / size + 0.5f;
            // Drops the pixels of the box that lie outside the turned quad. Keeping u and v below
            // 1 also keeps the texel index in range: u = 0.99 on a texture 64 wide reads column
            // 63.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            const Rgba t = tex.at(int(u * tex.width), int(v * tex.height));
            const float a = t.a / 255.0f * c[3];
            if (a <= 0) continue;
            Rgba d = dst.at(x, y);
            const float sr = t.r * c[0], sg = t.g * c[1], sb = t.b * c[2];
            auto out = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
            // For a texel of 200 with alpha 128, a particle colour of 1 with opacity 0.5 and a
            // backdrop of 100, a is about 0.25. Additive gives 100 + 50 = 150, premultiplied 100 +
            // 75 = 174 after truncation, and normal 50 + 75 = 125.
            if (blend == Blend::kAdditive) {
                d = {out(d.r + sr * a), out(d.g + sg * a), out(d.b + sb * a), 255};
            } else if (blend == Blend::kPremultiplied) {
                // The colour is premultiplied by the particle's opacity, the texture is taken as is.
                d = {out(sr * c[3] + d.r * (1 - a)), out(sg * c[3] + d.g * (1 - a)),
                     out(sb * c[3] + d.b * (1 - a)), 255};
            } else {
                d = {out(sr * a + d.r * (1 - a)), out(sg * a + d.g * (1 - a)), out(sb * a + d.b * (1 - a)),
                     255};
            }
            dst.set(x, y, d);
        }
}

// Runs the system for `seconds` from its start and draws it centred on (cx, cy) of dst (y up in
// the system, down in the picture).
void simulate(const Emitter& e, const Image& tex, Blend blend, float seconds, Image& dst, float cx, float cy,
              float sourceVarX, float sourceVarY, bool useOverride) {
    // The pictures depend on the order of the draws as well as on the seed. Adding, removing or
    // moving a rnd call in the birth code shifts the values that later calls receive and changes
    // the sheet.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    auto rnd = [&] { return uni(rng); };
    const int maxN = int(e.get("maxParticles", 0));
    const float life = float(e.get("particleLifespan", 1)),
                lifeVar = float(e.get("particleLifespanVariance"));
    const float duration = float(e.get("duration", -1));
    // Births per second that keep about maxN particles alive: 120 particles living 2 seconds give
    // 60 a second, one per step. A lifespan of zero or less gives no births at all.
    const float rate = life > 0 ? maxN / life : 0;
    const int type = int(e.get("emitterType"));
    const float vx = useOverride ? sourceVarX : float(e.get("sourcePositionVariancex"));
    const float vy = useOverride ? sourceVarY : float(e.get("sourcePositionVariancey"));
    const float gx = float(e.get("gravityx")), gy = float(e.get("gravityy"));
    std::vector<Particle> ps;
    float elapsed = 0, pending = 0;
    const float dt = 1.0f / 60;
    for (float t = 0; t < seconds; t += dt) {
        // A negative duration emits for the whole run. Otherwise births stop once the duration has
        // passed, while the particles already alive keep moving.
        if (duration < 0 || elapsed < duration) {
            pending += rate * dt;
            // pending carries the fraction of a birth over to the next step: at 90 a second it
            // gains 1.5, so steps give one and two births in turn. While the system is full the
            // debt stays in pending and is paid as soon as places come free.
            while (pending >= 1 && int(ps.size()) < maxN) {
                pending -= 1;
                Particle p;
                // The floor keeps a large variance from giving a zero or negative life, which the
                // rates below divide by.
                p.life = std::max(0.05f, life + lifeVar * rnd());
                p.x = vx * rnd();
                p.y = vy * rnd();
                // Degrees in the file, radians from here on. With y up, 90 sends the particle
                // towards the top of the panel.
                const float a = float((e.get("angle") + e.get("angleVariance") * rnd()) * 3.14159265 / 180);
                const float sp = float(e.get("speed") + e.get("speedVariance") * rnd());
                p.vx = std::cos(a) * sp;
                p.vy = std::sin(a) * sp;
                p.angle = a;
                const float r0 = float(e.get("maxRadius") + e.get("maxRadiusVariance") * rnd());
                p.radius = r0;
                // Radius mode travels from the outer radius to the inner one over the particle's
                // life: from 100 to 20 in 2 seconds is -40 a second.
                p.dRadius = (float(e.get("minRadius")) - r0) / p.life;
                p.dAngle = float((e.get("rotatePerSecond") + e.get("rotatePerSecondVariance") * rnd()) *
                                 3.14159265 / 180);
                p.size = std::max(
                    0.0f, float(e.get("startParticleSize") + e.get("startParticleSizeVariance") * rnd()));
                // A missing or negative finish size means the particle keeps its start size, so
                // dSize becomes 0.
                const double end = e.get("finishParticleSize", -1);
                const float endSize =
                    end < 0 ? p.size
                            : std::max(0.0f, float(end + e.get("finishParticleSizeVariance") * rnd()));
                p.dSize = (endSize - p.size) / p.life;
                p.rot = float(e.get("rotationStart") + e.get("rotationStartVariance") * rnd());
                p.dRot =
                    (float(e.get("rotationEnd") + e.get("rotationEndVariance") * rnd()) - p.rot) / p.life;
                const char* sk[4] = {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha"};
                const char* sv[4] = {"startColorVarianceRed", "startColorVarianceGreen",
                                     "startColorVarianceBlue", "startColorVarianceAlpha"};
                const char* fk[4] = {"finishColorRed", "finishColorGreen", "finishColorBlue",
                                     "finishColorAlpha"};
                const char* fv[4] = {"finishColorVarianceRed", "finishColorVarianceGreen",
                                     "finishColorVarianceBlue", "finishColorVarianceAlpha"};
                for (int k = 0; k < 4; ++k) {
                    // Both ends are clamped before the rate is taken, so the colour moves between
                    // two values that can be shown.
                    p.c[k] = std::clamp(float(e.get(sk[k]) + e.get(sv[k]) * rnd()), 0.0f, 1.0f);
                    const float f = std::clamp(float(e.get(fk[k]) + e.get(fv[k]) * rnd()), 0.0f, 1.0f);
                    p.dc[k] = (f - p.c[k]) / p.life;
                }
                ps.push_back(p);
            }
        }
        elapsed += dt;
        // Particles born in this step are moved in it too, so none is drawn at its exact birth
        // state.
        for (Particle& p : ps) {
            p.life -= dt;
            if (type == 1) {
                p.angle += p.dAngle * dt;
                p.radius += p.dRadius * dt;
                // The position is worked out afresh from angle and radius, which replaces the one
                // set at birth. The source variance therefore has no effect in this mode.
                p.x = -std::cos(p.angle) * p.radius;
                p.y = -std::sin(p.angle) * p.radius;
            } else {
                // The unit vector from the source gives the radial direction, and its quarter turn
                // (-ry, rx) the tangential one: at (3, 4) they are (0.6, 0.8) and (-0.8, 0.6). A
                // particle exactly on the source has no direction, so gravity alone moves it.
                float rx = p.x, ry = p.y;
                const float len = std::sqrt(rx * rx + ry * ry);
                if (len > 0) rx /= len, ry /= len;
                const float ra = float(e.get("radialAcceleration") + e.get("radialAccelVariance") * 0.0);
                const float ta = float(e.get("tangentialAcceleration"));
                const float ax = rx * ra - ry * ta + gx, ay = ry * ra + rx * ta + gy;
                p.vx += ax * dt;
                p.vy += ay * dt;
                p.x += p.vx * dt;
                p.y += p.vy * dt;
            }
            p.size = std::max(0.0f, p.size + p.dSize * dt);
            p.rot += p.dRot * dt;
            for (int k = 0; k < 4; ++k) p.c[k] = std::clamp(p.c[k] + p.dc[k] * dt, 0.0f, 1.0f);
        }
        // The dead are removed before the next step counts places against maxN, and before the
        // drawing after the loop.
        ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.life <= 0; }),
                 ps.end());
    }
    // The minus turns the system's upward y into the picture's downward y.
    for (const Particle& p : ps) drawParticle(dst, tex, cx + p.x, cy - p.y, p.size, p.rot, p.c, blend);
}

// Where each system is seen: its backdrop, the blend its screen sets, the emitter's place in the
// panel and any position variance the code sets (the room-unlocked shower spans the window).
struct Stage {
    const char* file;
    Rgba backdrop;
    Blend blend;
    float ex, ey;  // emitter in the panel, from its top left
    bool overrideVar;
    float varX, varY;
};

// An emitter may stand outside the panel of 300: at y 330 it is 30 below the lower edge and at -20
// it is 20 above the upper one, so particles enter from outside. A varX of 150 around x 150 spans
// the full width, 0 to 300.
const Stage kStages[] = {
    {"particle_euphoria.plist", {140, 0, 80, 255}, Blend::kPremultiplied, 150, 150, false, 0, 0},
    {"particle_levelup.plist", {32, 32, 32, 255}, Blend::kPremultiplied, 150, 150, false, 0, 0},
    {"particle_room_unlock.plist", {32, 32, 32, 255}, Blend::kPremultiplied, 150, 330, true, 150, 10},
    {"particle_room_unlockable.plist", {30, 100, 24, 255}, Blend::kPremultiplied, 150, 150, false, 0, 0},
    {"particle_recom_room.plist", {30, 100, 24, 255}, Blend::kPremultiplied, 150, 150, false, 0, 0},
    {"particle_crown.plist", {251, 247, 240, 255}, Blend::kPremultiplied, 150, 150, false, 0, 0},
    {"particle_paradine_smoke.plist", {251, 247, 240, 255}, Blend::kPremultiplied, 150, 200, false, 0, 0},
    {"particle_award_shower.plist", {255, 255, 255, 255}, Blend::kPremultiplied, 150, -20, true, 150, 30},
    {"particle_award_firework.plist", {40, 20, 50, 255}, Blend::kPremultiplied, 150, 130, false, 0, 0},
};

}  // namespace

bool particlePreview(TextDraw& text, const std::string& resourcesDir, int width, Image& out) {
    const fs::path dir = fs::path(resourcesDir) / "particle";
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the result is a sheet 10 pixels high.
    for (const auto& f : fs::directory_iterator(dir, ec))
        if (f.path().extension() == ".plist") files.push_back(f.path());
    // Directory order is unspecified, so sorting keeps the rows in the same place from run to run.
    std::sort(files.begin(), files.end());
    const float moments[] = {0.3f, 1.0f, 2.5f, 6.0f};
    // A row holds the file name at 16, the time captions at 42 and the panels from 50 to 350,
    // which leaves 10 before the next row.
    const int rowH = kPanel + 60;
    out = Image(width, int(files.size()) * rowH + 10);
    fillRect(out, 0, 0, out.width, out.height, kBack);
    int y = 10;
    for (const fs::path& file : files) {
        Emitter e;
        e.v = eng::readPlistFile(file.string());
        // maxParticles is the key that marks a particle file. By now out is already sized and may
        // hold earlier rows, so a caller must go by the return value.
        if (e.v.empty() || !e.v.count("maxParticles")) {
            eng::log(eng::LogLevel::kError, "%s: not a particle file", file.string().c_str());
            return false;
        }
        // These defaults stay when no entry of kStages has exactly this file name.
        Stage stage{"", {43, 40, 48, 255}, Blend::kNormal, 150, 150, false, 0, 0};
        for (const Stage& s : kStages)
            if (file.filename() == s.file) stage = s;
        if (stage.file[0] == 0) {
            // A system no screen places: drawn as its blend functions say.
            const int src = int(e.get("blendFuncSource", 770)),
                      dstF = int(e.get("blendFuncDestination", 771));
            // The destination is tested first, so a pair of 1 and 1 counts as additive. The
            // fallback pair ends as normal blending.
            stage.blend = dstF == 1 ? Blend::kAdditive : src == 1 ? Blend::kPremultiplied : Blend::kNormal;
        }
        Image tex;
        const auto texName = e.v.find("textureFileName");
        // Without a texture name tex stays empty: the row then shows a plain dark swatch and
        // panels with nothing but the backdrop.
        if (texName != e.v.end()) readPng((dir / texName->second.asString()).string(), tex);
        text.draw(out, file.filename().string(), kMargin, y + 16, 16, kInk);
        Image swatch(96, 96);
        fillRect(swatch, 0, 0, 96, 96, {20, 20, 24, 255});
        if (!tex.empty()) drawOver(swatch, resized(tex, 96, 96), 0, 0);
        copyInto(out, swatch, kMargin, y + 50);
        int x = kMargin + 120;
        for (float t : moments) {
            // Panels that would cross the right margin are left out. At width 1000 they start at
            // 150 and 466, and a third at 782 would end at 1082, past 970. Four panels need a
            // width of 1428.
            if (x + kPanel > width - kMargin) break;
            Image panel(kPanel, kPanel);
            fillRect(panel, 0, 0, kPanel, kPanel, stage.backdrop);
            simulate(e, tex, stage.blend, t, panel, stage.ex, stage.ey, stage.varX, stage.varY,
                     stage.overrideVar);
            copyInto(out, panel, x, y + 50);
            char label[32];
            std::snprintf(label, sizeof label, "%.1f s", t);
            text.draw(out, label, x, y + 42, 14, kDim);
            x += kPanel + 16;
        }
        y += rowH;
    }
    return true;
}

}  // namespace assets
