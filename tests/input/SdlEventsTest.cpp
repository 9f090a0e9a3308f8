// The desktop event pump on SDL's dummy video driver: events pushed into SDL's
// queue reach the input state and the engine as a real window's would, and a
// virtual game controller plugs in, drives the actions and unplugs.
#include <SDL.h>

#include "InputFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlWindow.h"

namespace {
class PauseWatcher : public Component {
public:
    std::vector<bool> pauses;
    int quits = 0;
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    void onApplicationQuit() override { ++quits; }
};

class SdlEventsTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The hidden window never has focus; SDL would drop pad input without this.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlWindow::Options o;
        o.hidden = true;
        o.allowWindowless = true;
        o.width = 640;
        o.height = 360;
        std::string why;
        window = SdlWindow::open(o, why);
        ASSERT_TRUE(window) << why;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        window.reset();
        InputTest::TearDown();
    }
    /// One input step that pumps SDL's queue; returns poll()'s answer.
    bool pump() {
        bool running = true;
        frame([&] { running = window->poll(); });
        return running;
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event windowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        return e;
    }
    std::unique_ptr<SdlWindow> window;
};
}  // namespace

TEST_F(SdlEventsTest, FocusChangesRaiseThePauseNotificationAndCloseQuits) {
    auto* watcher = GameObject::Create("Watcher")->addComponent<PauseWatcher>();
    frame([] { InputFeed::key(KeyCode::D, true); });
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(pump());
    EXPECT_FALSE(Input::GetKey(KeyCode::D));  // held keys are let go with the focus
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(pump());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(pump());
}

TEST_F(SdlEventsTest, KeysAndMouseArriveAsGameInputWithYUp) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 40;  // from the top of the window
    push(click);
    pump();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(InputActions::getButtonDown("Jump"));
    ASSERT_EQ(Input::touchCount(), 1);
    const float scale = static_cast<float>(Screen::height()) / 360.0f;
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100.0f * scale, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, static_cast<float>(Screen::height()) - 40.0f * scale, 1e-3f);
    // Touch-made mouse events are ignored: the finger already counts.
    SDL_Event fake = click;
    fake.type = SDL_MOUSEBUTTONUP;
    fake.button.which = SDL_TOUCH_MOUSEID;
    push(fake);
    pump();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(SdlEventsTest, RealTouchesUseWindowFractionsAndFingerIds) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 123456789;
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.25f;
    push(down);
    pump();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 0.25f * static_cast<float>(Screen::width()), 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 0.75f * static_cast<float>(Screen::height()), 1e-3f);
    SDL_Event move = down;
    move.type = SDL_FINGERMOTION;
    move.tfinger.x = 0.5f;
    push(move);
    pump();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 0.25f * static_cast<float>(Screen::width()), 1e-3f);
    SDL_Event up = move;
    up.type = SDL_FINGERUP;
    push(up);
    pump();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlEventsTest, VirtualGamepadPlugsInDrivesActionsAndUnplugs) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(Input::gamepadCount(), 1);
    EXPECT_EQ(window->controllerCount(), 1);
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(js);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // SDL's up is negative
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(InputActions::getButtonDown("Jump"));
    EXPECT_FLOAT_EQ(InputActions::getAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(InputActions::getAxisRaw("Vertical"), 0.5f, 1e-3f);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(InputActions::getButton("Jump"));
}

TEST_F(SdlEventsTest, F11AndAltEnterToggleFullScreen) {
    ASSERT_FALSE(Screen::fullScreen());
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    push(f11);
    pump();
    EXPECT_TRUE(Screen::fullScreen());
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    pump();
    EXPECT_FALSE(Screen::fullScreen());
    Screen::setFullScreen(true);  // the settings' switch goes through the same window
    EXPECT_TRUE(window->isFullScreen());
    Screen::setFullScreen(false);
}

TEST_F(SdlEventsTest, LeavingFullScreenGivesBackTheWindowSizeAndTheScreenFollows) {
    ASSERT_EQ(Screen::width(), 640);
    ASSERT_EQ(Screen::height(), 360);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    SDL_ShowWindow(window->handle());  // SDL leaves a hidden window's size alone
    pump();
    for (int round = 0; round < 2; ++round) {  // the second time as the first: nothing is left over
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        push(f11);
        pump();
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_EQ(Screen::width(), desktop.w);
        EXPECT_EQ(Screen::height(), desktop.h);
        push(f11);
        pump();
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_EQ(Screen::width(), 640) << "round " << round;
        EXPECT_EQ(Screen::height(), 360) << "round " << round;
    }
    // A size change no event told (a display without a window manager) still reaches the Screen.
    SDL_SetWindowSize(window->handle(), 800, 600);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pump();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
}
