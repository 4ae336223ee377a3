// The gallery's pages of particle effects and sounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/gallery/gallery_ui_common.h"
#include "engine/gallery/gallery_ui_pages.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"

namespace gallery {
namespace {

using namespace eng;

// --- Particles -----------------------------------------------------------------------------------

ParticleSystem* fountain() {
    // 110 particles a second living 2.2 seconds keep about 242 alive, just under the 250 reserved.
    // Raising the rate or the life calls for a larger total.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(250);
    p->setLife(2.2f);
    p->setLifeVar(0.4f);
    p->setEmissionRate(110.0f);
    p->setAngle(90.0f);
    p->setAngleVar(12.0f);
    // At 320 up against a gravity of 300, a particle peaks after about 1.07 seconds, some 170
    // units high, and is back at the source's height after 2.13 seconds, close to its mean life.
    p->setSpeed(320.0f);
    p->setSpeedVar(40.0f);
    p->setGravity(Vec2(0, -300));
    p->setStartSize(18.0f);
    p->setStartSizeVar(6.0f);
    p->setEndSize(6.0f);
    p->setStartColor(Color4F(0.4f, 0.8f, 1.0f, 1.0f));
    p->setEndColor(Color4F(0.1f, 0.3f, 1.0f, 0.0f));
    return p;
}

ParticleSystem* fire() {
    // About 180 particles are alive at once, 180 a second for a second, out of 200. They start
    // spread over a base 60 wide and 8 high and rise about 90 units while shrinking and fading
    // out.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(200);
    p->setLife(1.0f);
    p->setLifeVar(0.3f);
    p->setEmissionRate(180.0f);
    p->setPosVar(Vec2(30, 4));
    p->setAngle(90.0f);
    p->setAngleVar(10.0f);
    p->setSpeed(90.0f);
    p->setSpeedVar(30.0f);
    p->setStartSize(46.0f);
    p->setStartSizeVar(10.0f);
    p->setEndSize(10.0f);
    p->setStartColor(Color4F(1.0f, 0.55f, 0.15f, 0.8f));
    p->setEndColor(Color4F(0.8f, 0.1f, 0.0f, 0.0f));
    // Additive blending adds overlapping particles together, so the dense base glows brighter than
    // the thin top.
    p->setBlendAdditive(true);
    return p;
}

ParticleSystem* vortex() {
    // 80 a second for 2 seconds fills the 160 places exactly.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(160);
    p->setEmitterMode(ParticleSystem::Mode::kRadius);
    p->setLife(2.0f);
    p->setEmissionRate(80.0f);
    // A variance of 180 to either side starts particles all around the circle.
    p->setAngleVar(180.0f);
    p->setStartRadius(120.0f);
    p->setStartRadiusVar(10.0f);
    p->setEndRadius(0.0f);
    // Over a 2-second life this makes one full turn while the radius shrinks from about 120 to 0,
    // which draws the spiral.
    p->setRotatePerSecond(180.0f);
    p->setStartSize(16.0f);
    p->setEndSize(4.0f);
    p->setStartColor(Color4F(0.9f, 0.3f, 0.8f, 1.0f));
    p->setEndColor(Color4F(1.0f, 1.0f, 1.0f, 0.2f));
    p->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return p;
}

ParticleSystem* drift() {
    // Slowly rising, spinning motes across the width, like the game's background.
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(40);
    p->setLife(6.0f);
    p->setLifeVar(1.0f);
    // Total divided by life: as many motes are born as die, which holds the count near 40.
    p->setEmissionRate(40 / 6.0f);
    // Half the page to either side of the emitter covers the full width, provided the emitter
    // stands in the middle, as particlesPage places it.
    p->setPosVar(Vec2(kPageWidth / 2, 40));
    p->setAngle(90.0f);
    p->setSpeed(40.0f);
    p->setSpeedVar(20.0f);
    // The gravity points up, so motes gather speed: in 6 seconds a mean one rises 240 units from
    // its speed and 216 from the pull.
    p->setGravity(Vec2(0, 12));
    p->setStartSize(60.0f);
    p->setStartSizeVar(30.0f);
    p->setStartSpinVar(540.0f);
    p->setStartColor(Color4F(140 / 255.0f, 0.0f, 80 / 255.0f, 0.35f));
    p->setEndColor(Color4F(1.0f, 1.0f, 1.0f, 0.0f));
    p->setBlendAdditive(true);
    return p;
}

// --- Sounds --------------------------------------------------------------------------------------

// A mono 16-bit WAV of a decaying tone (or, for `seconds` of 10 or more, a gentle loop of two
// alternating notes, which the audio engine streams).
bool writeTone(const std::string& path, float frequency, float seconds) {
    constexpr int kRate = 22050;
    // A tone of 0.6 seconds has 13230 samples, which is 26460 bytes of data.
    const auto count = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> samples(count);
    const bool loop = seconds >= 10.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float f = frequency, level;
        if (loop) {
            // The pitch changes every half second, from 220 to 275 Hz for the page's loop. At each
            // change both sines are at zero, and 12 seconds end on a whole cycle, so neither the
            // changes nor the repeat click.
            f = (static_cast<int>(t * 2.0f) % 2) ? frequency * 1.25f : frequency;
            level = 0.2f;
        } else {
            // The last factor fades the tone in over 5 milliseconds to avoid a click at the start.
            // The decay has brought it to about 5% of its peak after 0.6 seconds.
            level = 0.5f * std::exp(-5.0f * t) * std::min(1.0f, t * 200.0f);
        }
        // The level never exceeds 0.5, so the product stays well inside the 16-bit range.
        samples[i] = static_cast<int16_t>(32767.0f * level * std::sin(6.2831853f * f * t));
    }
    std::ofstream out(path, std::ios::binary);
    // These write the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine, as does the block of samples at the end.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = count * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out the 8 bytes up to and including itself: 36 bytes of remaining
    // header plus the data, 26496 for a 0.6-second tone.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block has 16 bytes in a fixed order: PCM, one channel, samples a second, bytes a
    // second, bytes per sample frame, bits per sample. A change to stereo or another depth must
    // alter the last three together with the data size.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

// Ends the audio engine when the sound board leaves the screen, so nothing plays on and its
// cached sounds are freed.
class AudioCloser : public Node {
  public:
    static AudioCloser* create() { return createAutoreleased<AudioCloser>(); }
    void onExit() override {
        // The engine is shared, so this ends every sound, not just those started by the page's
        // buttons.
        AudioEngine::end();
        Node::onExit();
    }
};

// The switch has no default, so a compiler can warn when a state is added; the "?" covers a value
// outside the enum.
const char* stateName(AudioState state) {
    switch (state) {
        case AudioState::kInvalid:
            return "invalid";
        case AudioState::kError:
            return "error";
        case AudioState::kPlaying:
            return "playing";
        case AudioState::kPaused:
            return "paused";
    }
    return "?";
}

}  // namespace

void particlesPage(Scene* scene, const Assets& assets) {
    caption(scene, assets, "particles configured in code", 22, Vec2(kPageWidth / 2, 900));
    struct Effect {
        ParticleSystem* system;
        Vec2 at;
        const char* name;
    };
    const Effect effects[] = {{fountain(), {140, 480}, "fountain"},
                              {fire(), {490, 480}, "fire (additive)"},
                              {vortex(), {320, 720}, "vortex (radius mode)"}};
    for (const Effect& e : effects) {
        e.system->setPosition(e.at);
        scene->addChild(e.system, 2);
        caption(scene, assets, e.name, 18, e.at + Vec2(0, -40), Color3B(220, 220, 220));
    }
    ParticleSystem* motes = drift();
    motes->setPosition(kPageWidth / 2, -20);
    scene->addChild(motes, 1);
    // Run them ahead, so the page opens full.
    for (const Effect& e : effects) {
        // Two seconds in small steps: a whole mean life for the vortex and fire, and nearly one
        // for the fountain.
        for (int i = 0; i < 60; ++i) e.system->update(1.0f / 30.0f);
    }
    // Eight seconds, more than the longest mote life of 7. The motes are slow, so coarse steps
    // will do.
    for (int i = 0; i < 40; ++i) motes->update(0.2f);

    // The game's particle files, when the resources were built beside the gallery.
    const char* files[] = {"particle/particle_euphoria.plist", "particle/particle_levelup.plist",
                           "particle/particle_crown.plist"};
    float x = 120;
    for (const char* file : files) {
        // Skipping here leaves x alone, so the files that exist close up without a gap. A file
        // that exists but does not load still uses up its 200 units.
        if (!FileUtils::getInstance()->isFileExist(file)) continue;
        if (ParticleSystem* system = ParticleSystem::create(file)) {
            system->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
            system->setPosition(x, 240);
            scene->addChild(system, 2);
            std::string name = file;
            // Cuts the 9 characters of "particle/" and the 6 of ".plist":
            // "particle/particle_crown.plist" is shown as "particle_crown". Paths in the list must
            // keep that shape.
            caption(scene, assets, name.substr(9, name.size() - 15), 16, Vec2(x, 150),
                    Color3B(220, 220, 220));
        }
        x += 200;
    }
}

void soundsPage(Scene* scene, const Assets& assets) {
    // A headless gallery stays silent.
    GLView* view = Director::getInstance()->getOpenGLView();
    // Must come before anything plays, because SDL reads the variable when audio starts. The final
    // 0 keeps a driver already chosen in the environment.
    if (view && view->isHeadless()) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Label* status = caption(scene, assets, "tap a sound", 22, Vec2(kPageWidth / 2, 900));
    Label* driver = caption(scene, assets, "", 16, Vec2(kPageWidth / 2, 860), Color3B(200, 200, 200));

    // The game's sounds when they were built, else tones written for the page.
    std::vector<std::pair<std::string, std::string>> effects;
    // Each pair holds the button's title and the path to play; the title is the path without the 7
    // characters of "sounds/".
    for (const char* name :
         {"sounds/se_btn_fwd_00.mp3", "sounds/se_btn_back_00.mp3", "sounds/se_firework.mp3"}) {
        if (FileUtils::getInstance()->isFileExist(name))
            effects.emplace_back(std::string(name).substr(7), name);
    }
    // Tones stand in only when none of the sounds above was found, and need the temporary folder.
    // One that cannot be written gets no button.
    if (effects.empty() && !assets.folder.empty()) {
        const float notes[] = {523.25f, 659.25f, 783.99f};
        const char* names[] = {"tone C", "tone E", "tone G"};
        for (int i = 0; i < 3; ++i) {
            const std::string path = assets.folder + "tone_" + std::to_string(i) + ".wav";
            if (writeTone(path, notes[i], 0.6f)) effects.emplace_back(names[i], path);
        }
    }
    std::string track = "sounds/bgm_step_by_step.mp3";
    // Twelve seconds puts writeTone in its loop form, which starts at 10. If no track can be had,
    // the path stays empty and "play loop" does nothing.
    if (!FileUtils::getInstance()->isFileExist(track)) {
        track = assets.folder.empty() ? "" : assets.folder + "loop.wav";
        if (!track.empty() && !writeTone(track, 220.0f, 12.0f)) track.clear();
    }

    // The ids are shared because the button handlers and the status function run long after this
    // function returns: one writes an id, the other has to see it.
    auto lastId = std::make_shared<int>(AudioEngine::INVALID_AUDIO_ID);
    auto trackId = std::make_shared<int>(AudioEngine::INVALID_AUDIO_ID);
    auto place = [scene](ui::Button* button, const Vec2& at) {
        button->setPosition(at);
        scene->addChild(button, 3);
    };
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string name = effects[i].first, path = effects[i].second;
        ui::Button* button = frameButton(assets, name, Size(180, 80));
        // The path is captured by value, as the local strings are gone by the time of a tap.
        button->addClickEventListener([path, lastId](Ref*) { *lastId = AudioEngine::play2d(path); });
        // Three columns, with rows going down by 100: i = 4 lands on (320, 640). The row division
        // must stay in integers, before the cast.
        place(button, Vec2(120 + 200 * static_cast<float>(i % 3), 740 - 100 * static_cast<float>(i / 3)));
    }
    ui::Button* missing = frameButton(assets, "missing file", Size(180, 80), Color3B(120, 120, 120));
    // Plays a path that names no sound, so the status line can show how a failed start is
    // reported.
    missing->addClickEventListener(
        [lastId](Ref*) { *lastId = AudioEngine::play2d("sounds/no_such_sound.mp3"); });
    place(missing, Vec2(120, 620));

    struct Control {
        const char* title;
        std::function<void()> action;
    };
    const Control controls[] = {
        {"play loop",
         [track, trackId] {
             // Each tap stores a new id, so the volume button acts on the loop started last.
             if (!track.empty()) *trackId = AudioEngine::play2d(track, true, 0.6f);
         }},
        {"pause all", [] { AudioEngine::pauseAll(); }},
        {"resume all", [] { AudioEngine::resumeAll(); }},
        {"stop all", [] { AudioEngine::stopAll(); }},
        {"volume 30%", [trackId] { AudioEngine::setVolume(*trackId, 0.3f); }},
        {"uncache all", [] { AudioEngine::uncacheAll(); }},
    };
    for (size_t i = 0; i < std::size(controls); ++i) {
        ui::Button* button = frameButton(assets, controls[i].title, Size(180, 80), Color3B(200, 120, 170));
        // The array is local, so each handler keeps its own copy of the action.
        auto action = controls[i].action;
        button->addClickEventListener([action](Ref*) { action(); });
        place(button, Vec2(120 + 200 * static_cast<float>(i % 3), 460 - 100 * static_cast<float>(i / 3)));
    }

    // Ids and states, every frame (the main loop has reaped ended sounds already).
    scene->schedule(
        [status, driver, lastId, trackId](float) {
            // Before the first tap an id is still the invalid one, and its state is shown like any
            // other.
            if (status) {
                status->setString("last effect: id " + std::to_string(*lastId) + ", " +
                                  stateName(AudioEngine::getState(*lastId)) + "   loop: id " +
                                  std::to_string(*trackId) + ", " +
                                  stateName(AudioEngine::getState(*trackId)));
            }
            if (driver) {
                const std::string name = AudioEngine::getDriverName();
                driver->setString("audio driver: " + (name.empty() ? std::string("(closed)") : name) + ", " +
                                  std::to_string(AudioEngine::getPlayingAudioCount()) + " playing");
            }
        },
        "sound_board_status");
    // As a child of the scene it leaves the screen together with it, which is what triggers the
    // shutdown.
    scene->addChild(AudioCloser::create());
    // The page opens with one effect, so the board has something to show.
    if (!effects.empty()) *lastId = AudioEngine::play2d(effects.front().second);
}

}  // namespace gallery
