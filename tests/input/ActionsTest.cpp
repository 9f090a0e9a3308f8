/*
 * Checks how raw input becomes named actions. Key and pad events go in through InputFeed, or
 * values are injected into InputActions; a call of frame() then makes one update, and the getters
 * are read after it. Because "went down" and "went up" compare one frame with the one before, the
 * number and order of the frame() calls matter in each test. Bindings, held keys, injected values
 * and given warnings are static state, so loops over cases have to reset it or release what they
 * pressed. The later tests replace the bindings with edited and broken JSON.
 */
#include <fstream>

#include "platform/core/Log.h"
#include "InputFixture.h"

namespace {
// Any number will do as a pad's id; the tests below also use 3 and 9.
constexpr int PAD = 42;

// One way of pressing and the axis value it must give. The lambdas capture nothing, since PAD is a
// compile-time constant.
struct AxisCase {
    const char* what;
    std::function<void()> press;
    float horizontal;
};
}  // namespace

TEST_F(InputTest, HorizontalComesFromKeysStickAndDpad) {
    InputFeed::padConnected(PAD);
    // Opposite keys cancel to 0, but different sources are not added: the stick at 0.4 with the A
    // key gives -1, the value furthest from zero, and not -0.6. A stick value inside the dead zone
    // becomes 0, while one outside it passes unchanged, so 0.3 stays 0.3 and is not rescaled.
    const AxisCase cases[] = {
        {"nothing", [] {}, 0.0f},
        {"right arrow", [] { InputFeed::key(KeyCode::RightArrow, true); }, 1.0f},
        {"A key", [] { InputFeed::key(KeyCode::A, true); }, -1.0f},
        {"both ways cancel", [] { InputFeed::key(KeyCode::LeftArrow, true); InputFeed::key(KeyCode::D, true); }, 0.0f},
        {"stick 0.3 stays analogue", [] { InputFeed::padAxis(PAD, PadAxis::LeftX, 0.3f); }, 0.3f},
        {"stick in the dead zone", [] { InputFeed::padAxis(PAD, PadAxis::LeftX, 0.05f); }, 0.0f},
        {"stick full left", [] { InputFeed::padAxis(PAD, PadAxis::LeftX, -1.0f); }, -1.0f},
        {"d-pad right", [] { InputFeed::padButton(PAD, PadButton::DpadRight, true); }, 1.0f},
        {"strongest source wins", [] { InputFeed::padAxis(PAD, PadAxis::LeftX, 0.4f); InputFeed::key(KeyCode::A, true); }, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No case lets go of its keys, so without the reset they would still be held in the next
        // one. The pad is connected again afterwards.
        resetAll();
        InputFeed::padConnected(PAD);
        frame(c.press);
        EXPECT_NEAR(InputActions::getAxisRaw("Horizontal"), c.horizontal, 1e-6f);
    }
}

TEST_F(InputTest, DefaultButtonsMapKeysAndPadToTheSixActions) {
    struct ButtonCase {
        const char* what;
        std::function<void()> press;
        std::vector<const char*> held;  ///< actions held; the others are not
    };
    // The four buttons; Horizontal and Vertical, the other two of the six actions, are axes. Each
    // case is checked against all four, so a key that raises one action too many is caught.
    const std::vector<const char*> all = {"Jump", "Restart", "Back", "Options"};
    // One key may serve several actions: Escape is both Back and Options, whereas P and the pad's
    // Start are Options alone, and the pad's B is Back alone.
    const ButtonCase cases[] = {
        {"Space", [] { InputFeed::key(KeyCode::Space, true); }, {"Jump"}},
        {"W", [] { InputFeed::key(KeyCode::W, true); }, {"Jump"}},
        {"Up arrow", [] { InputFeed::key(KeyCode::UpArrow, true); }, {"Jump"}},
        {"R", [] { InputFeed::key(KeyCode::R, true); }, {"Restart"}},
        {"Escape", [] { InputFeed::key(KeyCode::Escape, true); }, {"Back", "Options"}},
        {"P", [] { InputFeed::key(KeyCode::P, true); }, {"Options"}},
        {"pad A", [] { InputFeed::padButton(PAD, PadButton::A, true); }, {"Jump"}},
        {"pad B", [] { InputFeed::padButton(PAD, PadButton::B, true); }, {"Back"}},
        {"pad Start", [] { InputFeed::padButton(PAD, PadButton::Start, true); }, {"Options"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetAll();
        InputFeed::padConnected(PAD);
        frame(c.press);
        for (const char* action : all) {
            // The std::string makes find compare the text; two const char pointers would be
            // compared by address.
            const bool expected = std::find(c.held.begin(), c.held.end(), std::string(action)) != c.held.end();
            EXPECT_EQ(InputActions::getButton(action), expected) << action;
            // Each case has run a single frame since the reset, so a held button is also one that
            // has just gone down.
            EXPECT_EQ(InputActions::getButtonDown(action), expected) << action;
        }
    }
    // Up also raises "Vertical", the arrows' other use.
    resetAll();
    frame([] { InputFeed::key(KeyCode::UpArrow, true); });
    EXPECT_EQ(InputActions::getAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, ButtonWentDownOnlyOnTheFirstHeldFrame) {
    frame([] { InputFeed::key(KeyCode::Space, true); });
    EXPECT_TRUE(InputActions::getButtonDown("Jump"));
    // Nothing is fed in this frame: the key stays held until its release arrives, but the press is
    // no longer new.
    frame();
    EXPECT_TRUE(InputActions::getButton("Jump"));
    EXPECT_FALSE(InputActions::getButtonDown("Jump"));
    frame([] { InputFeed::key(KeyCode::Space, false); });
    EXPECT_FALSE(InputActions::getButton("Jump"));
    EXPECT_TRUE(InputActions::getButtonUp("Jump"));
}

// Replays and the headless driver set actions directly; they behave like a pad.
TEST_F(InputTest, InjectedStatesEnterThroughTheActionPath) {
    InputActions::setInjectedAxis("Horizontal", 0.6f);
    InputActions::setInjectedButton("Jump", true);
    // An injected value is seen after the next frame, as a device's would be.
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw("Horizontal"), 0.6f);
    EXPECT_TRUE(InputActions::getButtonDown("Jump"));
    // The injected Jump is not set again and still holds, so it counts as held and no longer as
    // just pressed.
    frame();
    EXPECT_FALSE(InputActions::getButtonDown("Jump"));
    InputActions::setInjectedButton("Jump", false);
    frame();
    EXPECT_TRUE(InputActions::getButtonUp("Jump"));
    InputActions::setInjectedAxis("Horizontal", 5.0f);  // clamped
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw("Horizontal"), 1.0f);
    // After a clear the axis returns to 0 and does not keep the last injected value.
    InputActions::clearInjected();
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw("Horizontal"), 0.0f);
}

// Per-frame code reads and injects through ids; they must follow every change
// of bindings and injected values exactly as the names do.
TEST_F(InputTest, IdsReadTheSameAsNamesAcrossRebindingInjectionAndReset) {
    // Both ids are taken once and used through all the changes below, as code that stores them
    // would do. They have to stay valid when bindings are loaded and after a reset.
    const InputActions::Id jump = InputActions::id("Jump");
    const InputActions::Id horizontal = InputActions::id("Horizontal");
    EXPECT_FALSE(InputActions::getButton(jump));  // read before the first update
    InputActions::setInjectedAxis(horizontal, -0.25f);
    InputActions::setInjectedButton(jump, true);
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw(horizontal), -0.25f);
    EXPECT_TRUE(InputActions::getButtonDown(jump));
    InputActions::setInjectedAxis(horizontal, 3.0f);  // clamped, as by name
    InputActions::setInjectedButton(jump, false);
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw(horizontal), 1.0f);
    EXPECT_FALSE(InputActions::getButton(jump));
    InputActions::clearInjected();
    frame();
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw(horizontal), 0.0f);
    InputActions::setInjectedButton(jump, true);  // after a clear: a fresh entry
    frame();
    EXPECT_TRUE(InputActions::getButton(jump));
    // Jump must be released here, otherwise the injected press and not the J key could satisfy the
    // next check.
    InputActions::clearInjected();

    ASSERT_TRUE(InputActions::loadBindingsFromString(R"({"actions": {"Jump": {"type": "button", "keys": ["J"]}}})",
                                                     "edited.json"));
    frame([] { InputFeed::key(KeyCode::J, true); });
    EXPECT_TRUE(InputActions::getButton(jump));
    // Asks only that both ways agree after the new bindings, whatever the value is.
    EXPECT_EQ(InputActions::getAxisRaw(horizontal), InputActions::getAxisRaw("Horizontal"));

    LogCapture log;
    EXPECT_FALSE(InputActions::getButton(InputActions::id("Fly")));
    EXPECT_FALSE(InputActions::getButtonDown(InputActions::id("Fly")));
    // Two different getters asked for the unknown action, yet there is one warning: it is counted
    // by action and not by call.
    EXPECT_EQ(log.count("\"Fly\""), 1u);

    // Brings back the default bindings, so Space raises Jump again, and through the id taken at
    // the start.
    InputActions::reset();
    frame([] { InputFeed::key(KeyCode::Space, true); });
    EXPECT_TRUE(InputActions::getButton(jump));
    EXPECT_FALSE(InputActions::getButton(InputActions::id("Fly")));
    EXPECT_EQ(log.count("\"Fly\""), 2u);  // reset forgets the warnings, as by name
}

TEST_F(InputTest, UnknownActionWarnsOnceAndReadsZero) {
    LogCapture log;
    frame();
    // An unknown action reads as an axis at rest and as a button not held. The two reads share one
    // warning.
    EXPECT_EQ(InputActions::getAxisRaw("Fly"), 0.0f);
    EXPECT_FALSE(InputActions::getButton("Fly"));
    EXPECT_EQ(log.count("\"Fly\""), 1u);
}

TEST_F(InputTest, PadsConnectAndDisconnect) {
    EXPECT_EQ(Input::gamepadCount(), 0);
    InputFeed::padConnected(3);
    InputFeed::padConnected(9);
    InputFeed::padConnected(3);  // the same pad twice counts once
    EXPECT_EQ(Input::gamepadCount(), 2);
    // The button comes from pad 9, the second one connected, so any connected pad can raise an
    // action.
    frame([] { InputFeed::padButton(9, PadButton::A, true); });
    EXPECT_TRUE(InputActions::getButton("Jump"));
    InputFeed::padDisconnected(9);  // its held buttons go with it
    frame();
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_FALSE(InputActions::getButton("Jump"));
}

TEST_F(InputTest, ShippedBindingsFileLoadsAndEditsTakeEffect) {
    // The path is built from the assets folder given by the build, so this reads the file that
    // ships with the game.
    ASSERT_TRUE(InputActions::loadBindings(std::string(PELLIMORE_ASSETS_DIR) + "/input/bindings.json"));
    EXPECT_EQ(InputActions::actionNames().size(), 6u);
    // Loading again replaces the binding of Jump at once; no restart or reset lies between this
    // and the press of J.
    ASSERT_TRUE(InputActions::loadBindingsFromString(
        R"({"actions": {"Jump": {"type": "button", "keys": ["J"], "padButtons": ["X"]}}})", "edited.json"));
    frame([] { InputFeed::key(KeyCode::J, true); });
    EXPECT_TRUE(InputActions::getButton("Jump"));
}

TEST_F(InputTest, BadBindingsNameTheFileAndKeepTheDefaults) {
    struct BadCase {
        const char* what;
        const char* json;
        const char* message;
    };
    // Each message is a fragment that must appear in the logged error, so that a player who edits
    // the file learns which part is wrong. The rows range from text that is no JSON, through
    // unknown names and a dead zone of 2, to values of the wrong JSON type.
    const BadCase cases[] = {
        {"not JSON", "{ nope", "not valid JSON"},
        {"no actions", R"({"deadZone": 0.2})", "\"actions\""},
        {"unknown key", R"({"actions": {"Jump": {"keys": ["Hyper"]}}})", "\"Hyper\""},
        {"unknown type", R"({"actions": {"Jump": {"type": "stick"}}})", "unknown type"},
        {"axis keys as a list", R"({"actions": {"Horizontal": {"type": "axis", "keys": ["A"]}}})", "negative"},
        {"bad dead zone", R"({"deadZone": 2, "actions": {}})", "deadZone"},
        // Values of the wrong JSON type once aborted the game at every start.
        {"type is a number", R"({"actions": {"Jump": {"type": 5}}})", "has type 5"},
        {"dead zone as text", R"({"deadZone": "0.2", "actions": {}})", "deadZone"},
        {"axis half as a number", R"({"actions": {"Horizontal": {"type": "axis", "keys": {"negative": 3}}}})", "list of names"},
        {"pad axes as an object", R"({"actions": {"Horizontal": {"type": "axis", "padAxes": {"a": 1}}}})", "list of names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // A refused text must leave the bindings untouched, which the press of Space then proves.
        EXPECT_FALSE(InputActions::loadBindingsFromString(c.json, "my-bindings.json"));
        EXPECT_TRUE(log.contains(LogKind::Error, "my-bindings.json"));
        EXPECT_TRUE(log.contains(LogKind::Error, c.message));
        frame([] { InputFeed::key(KeyCode::Space, true); });
        EXPECT_TRUE(InputActions::getButton("Jump"));  // defaults in force
        // There is no reset in this loop, so Space is released to make the next case's press a new
        // one.
        frame([] { InputFeed::key(KeyCode::Space, false); });
    }
    LogCapture log;
    // A file that cannot be opened is refused like a bad one, with its path in the error.
    EXPECT_FALSE(InputActions::loadBindings("/no/such/bindings.json"));
    EXPECT_TRUE(log.contains(LogKind::Error, "/no/such/bindings.json"));
}
