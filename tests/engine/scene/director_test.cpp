// The director: scene changes with fades, the scene stack, the notification node, animation
// stop and start, background and foreground, the device language.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/transition.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using testing::Journaled;
using testing::SceneTest;

using JournaledScene = Journaled<Scene>;

// Drives the director through scene changes, pushes and pops, stopped frames and the end of an
// application. A test asks for a change, steps some frames and compares the journal, into which
// its scenes write their lifecycle calls in the order they come. Clearing the journal between
// changes leaves just the calls of the next one to compare. The language tests at the end need no
// scene and work on environment values alone.
class Scenes : public SceneTest {
  protected:
    // Scenes hold its address and may write to it while they are left or deleted, even after the
    // test body has returned. As a member of the fixture it is still there during TearDown.
    std::vector<std::string> journal_;
};

TEST_F(Scenes, AFadeLeavesTheOldSceneAndEntersTheNewOneInOrder) {
    auto* a = JournaledScene::create("a", &journal_);
    Director::getInstance()->replaceScene(a);
    step(1);
    // The step above brought a in; clearing drops its entering calls from the comparisons below.
    journal_.clear();
    int oldCallbacks = 0;
    a->schedule([&](float) { ++oldCallbacks; }, "old");
    auto* b = JournaledScene::create("b", &journal_);
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, b));
    step(1);
    // In its first frame the fade has both scenes: a knows that it is leaving but has not exited,
    // and b has entered but not yet heard that its entrance is complete.
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:leaving", "b:enter"}));
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    step(17);
    // The transition is itself the running scene up to its last frame, so 17 frames after its
    // start b is not there yet.
    EXPECT_NE(Director::getInstance()->getRunningScene(), b);
    step(1);  // 18 frames of 1/60 s after the frame that started it: 0.3 s
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    // The old scene exits and is cleaned up before the new one hears "entered".
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"a:leaving", "b:enter", "a:exit", "a:cleanup", "b:entered"}));
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    const int before = oldCallbacks;
    step(10);
    EXPECT_EQ(oldCallbacks, before);  // the old scene's work stopped with its cleanup
}

TEST_F(Scenes, AFadeShowsTheColourAtItsMiddle) {
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, Scene::create(), Color3B(10, 20, 30)));
    // One frame starts the transition and 9 more are half of its 18.
    step(1 + 9);  // half way: the colour covers everything
    const auto& v = Director::getInstance()->getRenderQueue().getVertices();
    ASSERT_FALSE(v.empty());
    // The last vertex belongs to what is drawn last, here the covering colour; alpha 255 shows
    // that it is fully opaque at this point.
    EXPECT_EQ(v.back().r, 10);
    EXPECT_EQ(v.back().a, 255);
}

TEST_F(Scenes, ReplacingATransitionHalfWayLeavesBothScenes) {
    auto* a = JournaledScene::create("a", &journal_);
    Director::getInstance()->replaceScene(a);
    step(1);
    auto* b = JournaledScene::create("b", &journal_);
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, b));
    // Well inside the 18 frames of the fade, so a and b are both still held by the transition.
    step(5);
    journal_.clear();
    auto* c = JournaledScene::create("c", &journal_);
    Director::getInstance()->replaceScene(c);
    step(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), c);
    // Looks for each call without regard to order. Both scenes of the broken-off fade must get
    // their exit and cleanup, or their schedules and actions would linger.
    for (const char* expected : {"a:exit", "a:cleanup", "b:exit", "b:cleanup", "c:enter"}) {
        EXPECT_NE(std::find(journal_.begin(), journal_.end(), expected), journal_.end()) << expected;
    }
    // The fade turned events off and never reached its regular end, so breaking it off has to turn
    // them on again.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(Scenes, PushSuspendsAndPopResumes) {
    auto* a = JournaledScene::create("a", &journal_);
    Director::getInstance()->replaceScene(a);
    step(1);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    journal_.clear();
    Director::getInstance()->pushScene(JournaledScene::create("b", &journal_));
    step(1);
    // Unlike a replaced scene, a gets no cleanup here; that is what lets its schedule go on later.
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:leaving", "a:exit", "b:enter", "b:entered"}));
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    // Read after the frame that made the change, so a tick in that frame does not count against
    // the covered scene.
    const int whileCovered = ticks;
    step(10);
    EXPECT_EQ(ticks, whileCovered);
    journal_.clear();
    Director::getInstance()->popScene();
    step(1);
    // The popped scene does get its cleanup, and it is finished with before a enters again.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"b:leaving", "b:exit", "b:cleanup", "a:enter", "a:entered"}));
    step(5);
    EXPECT_GT(ticks, whileCovered);       // not cleaned up: its schedule runs again
    Director::getInstance()->popScene();  // the last scene: the director ends
    EXPECT_TRUE(Director::getInstance()->isEnding());
}

// A scene that notes when it is deleted.
class MortalScene : public Scene {
  public:
    // The object is made without arguments, so its fields are filled in here. The journal must not
    // be null: the destructor writes through it without a check.
    static MortalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* scene = createAutoreleased<MortalScene>();
        scene->name_ = std::move(name);
        scene->journal_ = journal;
        return scene;
    }
    ~MortalScene() override { journal_->push_back(name_ + ":deleted"); }

  private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(Scenes, SceneLeftHooksRunOnceTheLeftSceneIsGone) {
    // Hooks stay for the whole run: this one writes only while the test's journal is set.
    static std::vector<std::string>* journal = nullptr;
    // A static initialiser runs once per process, so the hook is added once even if the test is
    // repeated. Adding it on each run would put several entries in the journal for one scene.
    static const bool added = [] {
        // Captures nothing: the journal pointer is static, so the hook can outlive the test
        // without holding on to anything in it.
        Director::addSceneLeftHook([] {
            if (journal) journal->push_back("hook");
        });
        return true;
    }();
    (void)added;
    journal = &journal_;
    Director* director = Director::getInstance();
    director->replaceScene(MortalScene::create("a", &journal_));
    step(2);
    EXPECT_EQ(journal_, (std::vector<std::string>{"hook"}));  // the fixture's scene left
    journal_.clear();
    director->replaceScene(MortalScene::create("b", &journal_));
    step(2);
    // The order matters here: by the time the hook runs, the left scene has already been deleted.
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:deleted", "hook"}));
    // Through a fade the old scene lives on in the transition, and goes with it.
    journal_.clear();
    director->replaceScene(TransitionFade::create(0.1f, MortalScene::create("c", &journal_)));
    step(30);
    // The first hook comes when the transition takes over from b, which lives on inside it. The
    // second comes when the transition gives way to c, and b has been deleted with it by then.
    EXPECT_EQ(journal_, (std::vector<std::string>{"hook", "b:deleted", "hook"}));
    // A pushed scene covers without leaving; popping it leaves it.
    journal_.clear();
    director->pushScene(MortalScene::create("d", &journal_));
    step(2);
    // c is covered but still on the stack, so no scene has been left and the hook stays silent.
    EXPECT_EQ(journal_, (std::vector<std::string>{}));
    director->popScene();
    step(2);
    EXPECT_EQ(journal_, (std::vector<std::string>{"d:deleted", "hook"}));
    // The hook stays registered while journal_ goes with the fixture. Without this reset, a later
    // scene change would write through a dangling pointer.
    journal = nullptr;
}

TEST_F(Scenes, TheNotificationNodeStaysAboveEverySceneAcrossChanges) {
    LayerColor* notice = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    Director::getInstance()->setNotificationNode(notice);
    // Running at once, without a step and without being a child of any scene.
    EXPECT_TRUE(notice->isRunning());
    LayerColor* scenery = LayerColor::create(Color4B(9, 9, 9, 255), 10, 10);
    Scene* next = Scene::create();
    next->addChild(scenery);
    Director::getInstance()->replaceScene(next);
    step(1);
    EXPECT_TRUE(notice->isRunning());
    const auto& v = Director::getInstance()->getRenderQueue().getVertices();
    // Two rectangles of four vertices: 0 to 3 are the scenery and 4 to 7 the notice, so index
    // order is drawing order.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].r, 9);
    EXPECT_EQ(v[4].r, 1);  // drawn last, in front
}

TEST_F(Scenes, StoppedAnimationAdvancesNothing) {
    int calls = 0;
    scene()->scheduleOnce([&](float) { ++calls; }, 0.1f, "soon");
    Director* director = Director::getInstance();
    director->stopAnimation();
    const uint64_t frames = director->getTotalFrames();
    // Ten times the 0.1 s that the schedule needs, so it would have fired if time had gone on; the
    // frame count must stand still too.
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    // 0.1 s is 6 frames. The schedule outlived the stop and fires within them.
    step(6);
    EXPECT_EQ(calls, 1);
}

class RecordingApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    std::vector<std::string> log;
};

TEST_F(Scenes, TheViewReportsEachChangeOfBackgroundOnce) {
    // Building the application is enough for the view's changes to reach it; run() is not called.
    RecordingApplication app;
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setInBackground(true);
    // Setting the same state again is no change, so it must add nothing to the log.
    view->setInBackground(true);
    view->setInBackground(false);
    view->setInBackground(false);
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
}

// An application whose launch only counts, and which hears of its end.
class EndingApplication : public Application {
  public:
    // Starts a scene and has the director end 0.1 s later, which lets run() return by itself
    // instead of looping on.
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->getScheduler()->scheduleOnce([](float) { Director::getInstance()->end(); },
                                                              this, 0.1f, false, "end_soon");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationWillTerminate() override {
        // Noted during the call because the scene is gone once run() has returned, too late for
        // the test to look.
        runningAtTheEnd = Director::getInstance()->getRunningScene() != nullptr;
        ++ends;
    }
    int ends = 0;
    bool runningAtTheEnd = false;
};

TEST_F(Scenes, TheApplicationHearsOfTheEndWhileItsScenesAreStillThere) {
    EndingApplication app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.ends, 1);
    EXPECT_TRUE(app.runningAtTheEnd);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << "left after the notice";
}

TEST(Language, AnOverrideWinsOverTheEnvironmentUntilCleared) {
    Application::setLanguageOverride("ja");
    EXPECT_EQ(Application::getCurrentLanguage(), LanguageType::kJapanese);
    Application::setLanguageOverride("");
    // The expected code is worked out from the real environment, so the test holds on a machine
    // set to a different language.
    EXPECT_EQ(Application::getCurrentLanguageCode(),
              Application::languageCodeFrom([](const char* name) { return std::getenv(name); }));
}

TEST(Language, TheFirstVariableThatNamesALanguageWins) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* code;
    };
    // LANGUAGE comes before LC_ALL, and LC_MESSAGES before LANG. The code is the part in front of
    // the first "_" or ":", so "fr:en" gives fr and "de_DE@euro" gives de. Empty, "C" and "POSIX"
    // values are passed over for the next variable, and "en" is the answer when none is left.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP"}}, "ja"},
        {{{"LANGUAGE", "fr:en"}, {"LC_ALL", "ja_JP.UTF-8"}}, "fr"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE@euro"}}, "de"},  // C names no language
        {{{"LANGUAGE", ""}, {"LANG", "POSIX"}}, "en"},
    };
    for (const Case& c : cases) {
        // Takes the place of getenv: null for a variable that is not set, which is a different
        // case from the empty LANGUAGE in the last row. The returned pointer belongs to the map in
        // c, which outlives the call.
        const std::string code = Application::languageCodeFrom([&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(Application::languageTypeFromCode("ja"), LanguageType::kJapanese);
    // An unknown code gives a value of its own and does not fall back to English.
    EXPECT_EQ(Application::languageTypeFromCode("xx"), LanguageType::kOther);
}

}  // namespace
}  // namespace eng
