// The control channel's commands on a scene of the test's making: errors, ids, time, touches,
// keys, finding nodes, the tree and a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "tests/game/app/control/control_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

using control_test::ControlFixture;
using nlohmann::json;

// Feeds JSON command lines to a control channel on a headless 640 x 1024 view and checks both the
// answer and what the command did to the scene, its listeners or the frame count. The fixture's
// send() clears the shared output stream, runs one line and parses the one answer line. Time
// passes only within a command that runs frames, such as wait and waitFor, or through a direct
// mainLoop(), so nothing happens between two sends. The tap tests get their target from addItem(),
// whose callback raises a counter that each test reads as a running total.
class ControlChannelTest : public ControlFixture {
  protected:
    /// A menu item of a given size at a point, counting its activations.
    eng::MenuItem* addItem(const eng::Vec2& at, int tag) {
        // A bare node has nothing to draw but gives the item its 100 x 40 size. Tests tap at the
        // item's own position, so the menu must leave its children at plain scene coordinates.
        eng::Node* face = eng::Node::create();
        face->setContentSize(eng::Size(100, 40));
        auto* item = eng::MenuItemLabel::create(face, [this](eng::Ref*) { ++activations; });
        item->setPosition(at);
        item->setTag(tag);
        eng::Menu* menu = eng::Menu::create(item);
        scene->addChild(menu);
        return item;
    }
    int activations = 0;
};

TEST_F(ControlChannelTest, BadLinesAreAnsweredWithAnErrorAndTheChannelGoesOn) {
    // From the outside in: text that is no JSON, no object, no cmd, a cmd that is no string and an
    // unknown command. Then known commands with arguments of a wrong type, out of range, unknown,
    // empty or left out.
    const char* const lines[] = {
        "not json",
        "[1, 2]",
        "{\"x\": 1}",
        "{\"cmd\": 7}",
        "{\"cmd\": \"fly\"}",
        "{\"cmd\": \"tap\", \"x\": \"left\", \"y\": 2}",
        "{\"cmd\": \"wait\", \"seconds\": -1}",
        "{\"cmd\": \"wait\", \"seconds\": 1e9}",
        "{\"cmd\": \"key\", \"name\": \"hyper\"}",
        "{\"cmd\": \"tapNode\"}",
        "{\"cmd\": \"tapNode\", \"find\": {}}",
        "{\"cmd\": \"tapNode\", \"find\": {\"colour\": \"red\"}}",
        "{\"cmd\": \"tapNode\", \"find\": {\"tag\": \"7\"}}",
        "{\"cmd\": \"waitFor\", \"find\": {\"under\": [\"a\"]}}",
        "{\"cmd\": \"screenshot\"}",
    };
    for (const char* line : lines) {
        // send() parses without exceptions, so an answer that is not JSON comes back as a
        // discarded value. The is_object() check stops the test there, before members are looked
        // up.
        const json answer = send(line);
        ASSERT_TRUE(answer.is_object()) << line;
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
        EXPECT_FALSE(answer.contains("ok")) << line;
    }
    EXPECT_EQ(send("{\"cmd\": \"wait\", \"seconds\": 0}")["ok"], true) << "still answering";
    // Blank lines are no commands.
    out.str("");
    // Run directly, because send() expects exactly one answer line and would fail on this silence.
    channel.executeLine("   ");
    EXPECT_EQ(out.str(), "");
}

// The bytes ff and fe never occur in UTF-8. In the second line a three-byte character takes bytes
// 80 to 82, so a quote cut after 80 or 81 bytes would end inside it. The third line's brackets all
// match, so only its depth is out of the ordinary.
TEST_F(ControlChannelTest, LinesThatAreNotUtf8OrNestWithoutEndGetAnAnswerLine) {
    // Each was once the end of the game: an answer quoting bytes that are not UTF-8 could not be
    // written, and an id a million brackets deep overflowed the stack when it was copied back.
    const std::string lines[] = {
        "\xff\xfe not json",
        std::string(79, 'x') + "\xe3\x81\x82",
        R"({"cmd": "scene", "id": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}",
    };
    for (const std::string& line : lines) {
        const json answer = send(line);
        // The message is cut because the third line is over two million characters long.
        ASSERT_TRUE(answer.is_object()) << line.substr(0, 100);
        EXPECT_TRUE(answer.contains("error")) << answer.dump();
    }
    EXPECT_EQ(send(R"({"cmd": "wait", "seconds": 0})")["ok"], true) << "still answering";
}

TEST_F(ControlChannelTest, AnIdComesBackFirstInTheAnswer) {
    // The order is checked on the raw text: nlohmann::json keeps an object's keys sorted, so a
    // parsed answer could not tell which member was written first.
    const std::string text = [&] {
        out.str("");
        channel.executeLine(R"({"cmd": "scene", "id": "s1"})");
        return out.str();
    }();
    // rfind() from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(R"({"id":"s1",)", 0), 0u) << text;
    // An error answer carries the id too, and a number comes back as a number, not as text.
    EXPECT_EQ(send(R"({"cmd": "nope", "id": 5})")["id"], 5);
}

TEST_F(ControlChannelTest, WaitRunsExactlyTheFramesOfItsTime) {
    const uint64_t before = eng::Director::getInstance()->getTotalFrames();
    const json answer = send(R"({"cmd": "wait", "seconds": 0.5})");
    // Half a second at 60 frames a second is 30 frames. The director's own counter must agree, so
    // a frame run but not reported would show.
    EXPECT_EQ(answer["frames"], 30);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), before + 30);
    // getTime() is read after the command, so the answer has to give the time at the end of the
    // wait, not at its start.
    EXPECT_DOUBLE_EQ(answer["time"].get<double>(), channel.getTime());
}

TEST_F(ControlChannelTest, WaitForAnswersOnTheFrameTheNodeShowsOrTimesOut) {
    // The timer can fire only while waitFor runs frames. 0.25 s is 15 frames, and the range up to
    // 17 below leaves room for the frame on which the timer starts and the one on which the node
    // is found.
    scene->scheduleOnce(
        [this](float) {
            // The node gets no size: a point on the screen is enough for it to count as shown.
            eng::Node* late = eng::Node::create();
            late->setName("late");
            late->setPosition(100, 100);
            scene->addChild(late);
        },
        0.25f, "add_late");
    json answer = send(R"({"cmd": "waitFor", "find": {"name": "late"}, "timeout": 2})");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["node"]["name"], "late");
    EXPECT_GE(answer["frames"].get<int>(), 15);
    EXPECT_LE(answer["frames"].get<int>(), 17);

    answer = send(R"({"cmd": "waitFor", "find": {"name": "never"}, "timeout": 0.1})");
    EXPECT_TRUE(answer.contains("error"));
    // 0.1 s at 60 frames a second is 6 frames. A wait that times out reports them beside its
    // error.
    EXPECT_EQ(answer["frames"], 6);
}

TEST_F(ControlChannelTest, TapAndTapNodeActivateAMenuItem) {
    eng::MenuItem* item = addItem(eng::Vec2(200, 300), 42);
    EXPECT_EQ(send(R"({"cmd": "tap", "x": 200, "y": 300})")["ok"], true);
    EXPECT_EQ(activations, 1);
    // This point is 200 units from the position of an item only 100 wide. The answer tells that
    // the touch was sent; only the counter tells whether it hit.
    EXPECT_EQ(send(R"({"cmd": "tap", "x": 400, "y": 300})")["ok"], true) << "a tap on nothing is still a tap";
    EXPECT_EQ(activations, 1);

    // Both conditions must hold for the same node, and the class is given without its namespace.
    const json answer = send(R"({"cmd": "tapNode", "find": {"tag": 42, "class": "MenuItemLabel"}})");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["node"]["enabled"], true);
    EXPECT_EQ(answer["at"], json::array({200.0, 300.0}));
    EXPECT_EQ(activations, 2);

    // Hidden, it is not found, and nothing is tapped.
    item->setVisible(false);
    EXPECT_TRUE(send(R"({"cmd": "tapNode", "find": {"tag": 42}})").contains("error"));
    EXPECT_EQ(activations, 2);
}

// The positions are cut to whole numbers so that they read as "100" in the record. The callbacks
// hold that record by reference, so no touch may be sent once the test body has ended.
TEST_F(ControlChannelTest, PressMoveReleaseDragThroughTheListener) {
    std::vector<std::string> seen;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        // Returning true claims the touch, so that its move and its release come to this listener
        // as well.
        return true;
    };
    listener->onTouchMoved = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("moved " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    listener->onTouchEnded = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("ended " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    send(R"({"cmd": "press", "x": 100, "y": 500})");
    send(R"({"cmd": "move", "x": 250, "y": 500})");
    send(R"({"cmd": "release", "x": 300, "y": 500})");
    // The release is 50 units beyond the last move, yet no second move is recorded: the touch ends
    // directly at the release's own point.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100", "moved 250", "ended 300"}));
}

TEST_F(ControlChannelTest, KeysArriveByName) {
    std::vector<eng::KeyCode> pressed;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](eng::KeyCode key, eng::Event*) { pressed.push_back(key); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    for (const char* name : {"escape", "return", "space", "left", "e", "kp1", "kp9", "f11", "pageup",
                             "pagedown", "home", "end"}) {
        EXPECT_EQ(send(std::string(R"({"cmd": "key", "name": ")") + name + "\"}")["ok"], true) << name;
    }
    // Twelve names give twelve presses in the order sent, so a key reported twice would fail here.
    // Escape arrives as the back key.
    EXPECT_EQ(pressed,
              (std::vector<eng::KeyCode>{eng::KeyCode::kBack, eng::KeyCode::kEnter, eng::KeyCode::kSpace,
                                         eng::KeyCode::kLeft, eng::KeyCode::kE, eng::KeyCode::kKp1,
                                         eng::KeyCode::kKp9, eng::KeyCode::kF11, eng::KeyCode::kPageUp,
                                         eng::KeyCode::kPageDown, eng::KeyCode::kHome, eng::KeyCode::kEnd}));
}

TEST_F(ControlChannelTest, TheTreeNamesClassesTextsKeysAndDrawingOrder) {
    eng::Label* back = eng::Label::createWithSystemFont("behind", "DejaVu Sans", 20);
    eng::Label* front = eng::Label::createWithSystemFont("in front", "DejaVu Sans", 20);
    ASSERT_TRUE(back && front);
    ccx::setTextKey(front, "msg_front");
    front->setPosition(320, 500);
    // The arguments after the node are z and tag. The front label is added first, so the order
    // expected below can come only from z.
    scene->addChild(front, 5, 2);
    scene->addChild(back, -1, 1);
    eng::Director::getInstance()->mainLoop();

    const json answer = send(R"({"cmd": "tree"})");
    ASSERT_EQ(answer["ok"], true);
    const json& root = answer["scene"];
    EXPECT_EQ(root["class"], "Scene");
    ASSERT_EQ(root["children"].size(), 2u);
    EXPECT_EQ(root["children"][0]["text"], "behind") << "z -1 is drawn first";
    EXPECT_EQ(root["children"][1]["text"], "in front");
    EXPECT_EQ(root["children"][1]["textKey"], "msg_front");
    EXPECT_EQ(root["children"][1]["z"], 5);
    EXPECT_EQ(root["children"][1]["tag"], 2);
    const json& box = root["children"][1]["box"];
    // The box is x, y, width and height. Its middle is compared, since the label's width depends
    // on the font.
    EXPECT_NEAR(box[0].get<double>() + box[2].get<double>() / 2, 320, 0.01) << "centred on its position";
    // The member is there with the value null: a const json may not be asked for a key it lacks.
    EXPECT_TRUE(answer["notification"].is_null());

    // A plain label, not only a menu item, can be the target. The key finds it whatever its text
    // says.
    EXPECT_EQ(send(R"({"cmd": "tapNode", "find": {"textKey": "msg_front"}})")["node"]["text"], "in front");
    EXPECT_EQ(send(R"({"cmd": "scene"})")["scene"], "Scene");
}

TEST_F(ControlChannelTest, AScreenshotIsThePresentFrameWithoutTimePassing) {
    platform_test::TempFolder folder;
    scene->addChild(eng::LayerColor::create(eng::Color4B(200, 10, 10, 255)));
    eng::Director::getInstance()->mainLoop();
    // Counted after the frame that draws the layer, so the comparison below covers the screenshot
    // command alone.
    const uint64_t frames = eng::Director::getInstance()->getTotalFrames();
    const std::string file = folder.file("shot.png");
    // The path goes into the JSON unescaped, so it must hold no quotation mark or backslash.
    const json answer = send(R"({"cmd": "screenshot", "file": ")" + file + "\"}");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["width"], 640);
    EXPECT_EQ(answer["height"], 1024);
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames);
    EXPECT_TRUE(send(R"({"cmd": "screenshot", "file": "/no/such/folder/x.png"})").contains("error"));
}

TEST_F(ControlChannelTest, TheViewTellsWhereADesignPointLiesInTheWindow) {
    struct Case {
        float frameWidth, frameHeight;
        std::vector<float> viewport;  // x, y, width, height in frame pixels
        float designX, designY;
        std::vector<float> point;  // where that design point is in the window
    };
    // The scale is the smaller of frame / design for width and height, and the viewport is
    // centred. For 1280 x 1024 it is min(2, 1) = 1, leaving (1280 - 640) / 2 = 320 at each side,
    // so design x 320 lies at 320 + 320 = 640. The window's y runs down: in the tall case design y
    // 1024 lies at 2048 - (512 + 1024) = 512.
    const Case cases[] = {
        {640, 1024, {0, 0, 640, 1024}, 0, 0, {0, 1024}},          // the lower left corner, y down
        {1280, 1024, {320, 0, 640, 1024}, 320, 512, {640, 512}},  // wide: bands left and right
        {640, 2048, {0, 512, 640, 1024}, 640, 1024, {640, 512}},  // tall: bands above and below
        {320, 512, {0, 0, 320, 512}, 320, 256, {160, 384}},       // smaller: half scale
    };
    for (const Case& c : cases) {
        // Only the frame changes here. The design size and the show-all policy from SetUp() stay,
        // so the viewport has to follow the new frame by itself.
        view->setFrameSize(c.frameWidth, c.frameHeight);
        const json answer = send(R"({"cmd": "view", "x": )" + std::to_string(c.designX) + R"(, "y": )" +
                                 std::to_string(c.designY) + "}");
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["headless"], true);
        EXPECT_EQ(answer["background"], false);
        EXPECT_EQ(answer["design"], json::array({640.0, 1024.0}));
        EXPECT_EQ(answer["frame"], json::array({c.frameWidth, c.frameHeight}));
        EXPECT_EQ(answer["window"], answer["frame"]) << "headless, the window is the frame";
        // Compared exactly, which works because every number in the table is whole.
        EXPECT_EQ(answer["viewport"], json(c.viewport)) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(answer["point"], json(c.point)) << c.frameWidth << "x" << c.frameHeight;
    }
    const json plain = send(R"({"cmd": "view"})");
    EXPECT_FALSE(plain.contains("point"));
    EXPECT_EQ(plain["frames"], eng::Director::getInstance()->getTotalFrames());
    EXPECT_TRUE(send(R"({"cmd": "view", "x": "left", "y": 3})").contains("error"));
    view->setInBackground(true);
    EXPECT_EQ(send(R"({"cmd": "view"})")["background"], true);
    view->setInBackground(false);
}

TEST_F(ControlChannelTest, TheTableListsItsCommandsAndTakesNewOnes) {
    const json list = send(R"({"cmd": "commands"})")["commands"];
    for (const char* name : {"tap", "press", "move", "release", "key", "tapNode", "wait", "waitFor", "scene",
                             "tree", "screenshot", "progress", "view", "background", "foreground", "quit"}) {
        EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
    }
    // addCommand() is static and adds to a table shared by channels, not to the fixture's own, so
    // no other test may count on this name being free.
    EXPECT_TRUE(CxControlChannel::addCommand("echo", [](const json& command, CxControlChannel&) {
        CxControlChannel::Answer answer = CxControlChannel::ok();
        answer["said"] = command.value("say", "");
        return answer;
    }));
    EXPECT_FALSE(CxControlChannel::addCommand("echo", [](const json&, CxControlChannel&) {
        return CxControlChannel::ok();
    })) << "a name is taken once";
    // The refused handler would answer without "said", so this also shows that the first one
    // stayed in place.
    EXPECT_EQ(send(R"({"cmd": "echo", "say": "hi"})")["said"], "hi");
}

}  // namespace
