// SDL's events through the window view: the mouse as touch 0, fingers as further touches, keys,
// and minimising as going to the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "render_fixture.h"

namespace eng {
namespace {

// Feeds hand-made SDL events to the window view and checks what the engine's listeners and the
// application report. Each test on the fixture pushes events onto SDL's queue, calls pollEvents
// once, then compares log_, keys_ or an application's calls with the expected list, so order
// counts as much as content. SetUp adds the listeners that fill log_ and keys_, so they are in
// place before the poll. One test needs no window: it asks a static function about single window
// events.
class Input : public testing::RenderTest {
  protected:
    void SetUp() override {
        testing::RenderTest::SetUp();
        // Events left in the queue, from opening the window or from an earlier test, would
        // otherwise be polled along with the test's own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode key, Event*) { keys_.push_back(key); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    // The cast cuts off the fraction, so a position of 110.9 would be logged as 110.
    void note(const char* what, Touch* t) {
        log_.push_back(std::string(what) + " " + std::to_string(t->getID()) + " " +
                       std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                       std::to_string(static_cast<int>(t->getLocation().y)));
    }
    // SDL copies the event into its queue, so a caller may change its own and push it again.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window with y down: 0.25, 0.75 on the 640 x
    // 1024 area becomes 160, 256 in design units with y up.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::vector<std::string> log_;
    std::vector<KeyCode> keys_;
};

TEST_F(Input, TheLeftMouseButtonIsTouchZeroInDesignUnits) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 24));  // 1000 units up the 1024-unit design area
    push(mouse(SDL_MOUSEMOTION, 110, 24));
    push(mouse(SDL_MOUSEBUTTONUP, 110, 1000));
    push(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // made by SDL from a finger: ignored
    view()->pollEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"began 0 100,1000", "moved 0 110,1000", "ended 0 110,24"}));
}

TEST_F(Input, FingersBecomeTouchesOfTheirOwn) {
    // Ids 77 and 78 become touches 1 and 2 in the order they go down, as 0 is the mouse.
    push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 78, 0.25f, 0.75f));
    push(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    // Finger 78 lifts first, and 77 must still end as touch 1.
    push(finger(SDL_FINGERUP, 78, 0.25f, 0.75f));
    push(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    view()->pollEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"began 1 320,512", "began 2 160,256", "moved 1 320,768",
                                              "ended 2 160,256", "ended 1 320,768"}));
}

TEST_F(Input, KeypadDigitsAreKeysOfTheirOwn) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The 5 of the top row is sent too, to show that it stays apart from the keypad's 5.
    for (SDL_Keycode key : {SDLK_KP_1, SDLK_KP_5, SDLK_KP_9, SDLK_KP_0, SDLK_5}) {
        e.key.keysym.sym = key;
        push(e);
    }
    view()->pollEvents();
    EXPECT_EQ(keys_, (std::vector<KeyCode>{KeyCode::kKp1, KeyCode::kKp5, KeyCode::kKp9, KeyCode::kKp0,
                                           KeyCode::k5}));
}

TEST_F(Input, PagingKeysAreKeysOfTheirOwn) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    for (SDL_Keycode key : {SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_HOME, SDLK_END}) {
        e.key.keysym.sym = key;
        push(e);
    }
    view()->pollEvents();
    EXPECT_EQ(keys_,
              (std::vector<KeyCode>{KeyCode::kPageUp, KeyCode::kPageDown, KeyCode::kHome, KeyCode::kEnd}));
}

TEST(WindowEvents, MinimisingHidingAndLosingFocusGoToTheBackground) {
    struct Case {
        Uint8 event;
        // 1 for going to the background, 0 for coming back, -1 for an event that changes neither.
        int change;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, 1},    {SDL_WINDOWEVENT_HIDDEN, 1}, {SDL_WINDOWEVENT_FOCUS_LOST, 1},
        {SDL_WINDOWEVENT_RESTORED, 0},     {SDL_WINDOWEVENT_SHOWN, 0},  {SDL_WINDOWEVENT_MAXIMIZED, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0}, {SDL_WINDOWEVENT_MOVED, -1}, {SDL_WINDOWEVENT_RESIZED, -1},
        {SDL_WINDOWEVENT_ENTER, -1},       {SDL_WINDOWEVENT_LEAVE, -1}, {SDL_WINDOWEVENT_EXPOSED, -1},
    };
    // Streamed as an int because a Uint8 would print as a character.
    for (const Case& c : cases) EXPECT_EQ(GLViewImpl::backgroundChangeFor(c.event), c.change) << int(c.event);
}

TEST_F(Input, EscapeIsTheBackKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e.key.keysym.sym = SDLK_a;
    push(e);
    e.key.repeat = 1;  // held keys repeat: not a new press
    push(e);
    view()->pollEvents();
    EXPECT_EQ(keys_, (std::vector<KeyCode>{KeyCode::kBack, KeyCode::kA}));
}

class Lifecycle : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

TEST_F(Input, TheApplicationHearsOfBackgroundAndForegroundOnce) {
    // Nothing hands app to the view or the director: constructing it is enough for its overrides
    // to be called.
    Lifecycle app;
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    push(e);
    // Already in the background by now, so this second event must not cause a second call.
    push(e);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    push(e);
    view()->pollEvents();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

}  // namespace
}  // namespace eng
