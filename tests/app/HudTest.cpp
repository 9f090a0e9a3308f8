// The heads-up display of a map level in the window, driven headless: the run
// time reads the same on the timer and on the completed panel, the restart
// message is worded for the controls in use, the canvas and the camera follow
// a change of the window's size, and the interface is sized by the screen's
// height in inches (a canvas match of 0.75 under 3 inches, the joystick
// graphic at 0.7 from 3 inches up); a long translation still fits the window.
#include <gtest/gtest.h>

#include "AppFixture.h"

#include <string>

#include "app/DesktopStartup.h"
#include "app/LevelDressing.h"
#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "app/ProgramState.h"
#include "camera/DeadzoneCamera.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "platform/widgets/Text.h"
#include "level/TutorialController.h"
#include "ui/LevelCompletedWindow.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/widgets/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/text/SdlTextEngine.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "progress/Helper.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class HudTest : public AppFixture {
protected:
    void SetUp() override {
        freshProgram();
        DesktopStartup::Options options;
        options.useSaveFile = false;  // progress stays in memory
        DesktopStartup::begin(options);
        // The first levels' tutorial windows would cover the heads-up display these tests measure.
        TutorialController::Enabled = false;
    }
    void TearDown() override {
        DesktopStartup::end();
        freshProgram();
    }
    /// Opens a level and runs until the player is in control.
    static void openAndPlay(const std::string& level) {
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel(level, error)) << error;
        frames(60);
        ASSERT_NE(PlayerController::Instance, nullptr);
        ASSERT_TRUE(PlayerController::Instance->isActive);
    }
    static LevelController& session() { return *LevelController::Instance; }
};

}  // namespace

TEST_F(HudTest, TimerAndCompletedPanelShowTheSameRunTime) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openLevel("1-1", error)) << error;
    frames(1);
    EXPECT_EQ(session().txtTimer->text, "00:00:000");  // before the run starts, in the same format
    ReplayParseResult replay = parseReplayFile(LevelScenes::replayPath(1, 1));
    ASSERT_TRUE(replay.replay) << replay.error->text();
    const auto input = LevelLaunch::replayInput(*replay.replay);
    const long long total = replay.replay->totalFrames() + 2 * 60;  // the panel opens 1 s after the end
    for (long long n = 2; n <= total; ++n) {
        input(n);
        FrameLoop::instance().runFrame(FRAME);
    }
    ASSERT_TRUE(PlayerController::EndPointReached);
    const std::string shown = Helper::GetFormattedTime(session().timeSinceStart, true);
    EXPECT_EQ(session().txtTimer->text, shown);
    auto* panel = dynamic_cast<LevelCompletedWindow*>(session().levelCompletedWindow.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_NE(panel->txtCurrent->text.find(shown), std::string::npos) << panel->txtCurrent->text;
}

TEST_F(HudTest, RestartMessageIsWordedForTheControlsInUse) {
    struct Case { bool touch; const char* text; };
    for (const Case& c : {Case{true, "Tap To Restart"}, Case{false, "Press Any Key"}}) {
        openAndPlay("1-2");
        InputController::CurrentControlSchemeIsTouch = c.touch;
        EXPECT_FALSE(session().uiTapToRestart->activeSelf());
        PlayerController::Instance->die(nullptr);
        frames(1);
        EXPECT_TRUE(session().uiTapToRestart->activeSelf());
        EXPECT_EQ(session().txtTapToRestart->text, c.text);
    }
    // A pad or key used after a touch death rewords the message at once.
    InputController::CurrentControlSchemeIsTouch = false;
    frames(1);
    EXPECT_EQ(session().txtTapToRestart->text, "Press Any Key");
}

TEST_F(HudTest, TheJoystickIsDrawnOnlyForAFinger) {
    // Keys and pads hold the move button too; a keyboard player must not see a joystick.
    struct Feed : InputSource {
        bool down = false;
        bool sent = false;
        bool poll() override {
            if (down && !sent) InputFeed::fingerDown(1, {200.0f, 200.0f});
            if (!down && sent) InputFeed::fingerUp(1, {200.0f, 200.0f});
            sent = down;
            return true;
        }
    } feed;
    InputSource* const before = InputSystem::instance().source();
    InputSystem::instance().setSource(&feed);
    openAndPlay("1-2");
    GameObject* base = GameObject::Find("Joystick Base");
    ASSERT_NE(base, nullptr);
    auto* image = base->getComponent<Image>();
    ASSERT_NE(image, nullptr);

    InputController::CurrentControlSchemeIsTouch = false;
    InputActions::setInjectedAxis("Horizontal", 1.0f);
    frames(10);
    EXPECT_EQ(image->color.a, 0.0f) << "joystick drawn for the keyboard";
    InputActions::clearInjected();
    frames(60);

    InputController::CurrentControlSchemeIsTouch = true;
    feed.down = true;
    frames(2);
    EXPECT_GT(image->color.a, 0.0f) << "no joystick under the finger";
    feed.down = false;
    frames(1);
    InputSystem::instance().setSource(before);
    InputController::CurrentControlSchemeIsTouch = false;
}

TEST_F(HudTest, CanvasAndCameraFollowTheWindowSize) {
    Screen::setSize(960, 540);
    openAndPlay("1-2");
    Canvas* canvas = session().canvas.get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->worldCamera.get(), Camera::main());
    ASSERT_NE(DeadzoneCamera::Instance, nullptr);
    const float viewHeight = DeadzoneCamera::Instance->standAloneViewHeight;

    // The canvas keeps 720 units of height; its width and the camera's view follow the shape.
    struct Size { int w, h; };
    for (const Size s : {Size{1920, 1080}, Size{1024, 768}, Size{800, 600}, Size{960, 540}}) {
        Screen::setSize(s.w, s.h);
        frames(1);
        const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
        EXPECT_FLOAT_EQ(canvas->canvasSize().y, 720.0f) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(canvas->canvasSize().x, 720.0f * aspect) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), static_cast<float>(s.h) / 720.0f);
        EXPECT_FLOAT_EQ(DeadzoneCamera::Instance->standAloneViewWidth, viewHeight * aspect) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(Camera::main()->aspect(), aspect);
    }
}

TEST_F(HudTest, InterfaceIsSizedByTheScreensHeightInInches) {
    struct Case {
        const char* what;
        bool touchBuild;
        int width, height;
        float dpi;
        float canvasMatch;
        float joystickScale;
    };
    const Case cases[] = {
        {"phone, 2.7 in tall", true, 2160, 1080, 400.0f, 0.75f, 1.0f},
        {"phone, just under 3 in", true, 2400, 1079, 360.0f, 0.75f, 1.0f},
        {"exactly 3 in is not small", true, 2400, 1080, 360.0f, 1.0f, 0.7f},
        {"tablet, 6.4 in tall", true, 2048, 1536, 240.0f, 1.0f, 0.7f},
        {"desktop window (no touch screen)", false, 800, 200, 96.0f, 1.0f, 0.7f},
    };
    for (const Case& c : cases) {
        Helper::SetBuildProfile(c.touchBuild ? Helper::BuildProfile::Phone() : Helper::BuildProfile::Desktop());
        Screen::setSize(c.width, c.height);
        Screen::setDpi(c.dpi);
        openAndPlay("1-2");
        auto* scaler = session().canvas->getComponent<CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.canvasMatch) << c.what;
        const InputController* input = session().gameObject().getComponent<InputController>();
        ASSERT_TRUE(input && input->joystick);
        EXPECT_FLOAT_EQ(input->joystick->transform().localScale().x, c.joystickScale) << c.what;
    }
}

TEST_F(HudTest, LongTranslationsStayInsideTheWindowInEveryShape) {
    auto engine = SdlTextEngine::create();
    ASSERT_NE(engine, nullptr);
    // Longer than any of the game's languages makes these terms.
    const std::string longText =
        "Drücken Sie eine beliebige Taste, um den Level neu zu starten, oder warten Sie einen Augenblick";
    Helper::SetTermLookup([&](const std::string& term) { return term == "Press Any Key" ? longText : term; });
    struct Size { int w, h; };
    for (const Size s : {Size{1280, 720}, Size{800, 600}, Size{640, 480}, Size{1920, 1080}}) {
        Screen::setSize(s.w, s.h);
        openAndPlay("1-2");
        InputController::CurrentControlSchemeIsTouch = false;
        PlayerController::Instance->die(nullptr);
        frames(2);
        ASSERT_EQ(session().txtTapToRestart->text, longText);
        const Rect box = session().txtTapToRestart->getComponent<RectTransform>()->screenRect();
        EXPECT_GT(box.width, s.w * 0.5f) << "the text was measured";
        EXPECT_GE(box.x, 0.0f) << s.w << "x" << s.h;
        EXPECT_LE(box.xMax(), static_cast<float>(s.w)) << s.w << "x" << s.h;
        // Centred on the view.
        EXPECT_NEAR(box.x + box.width * 0.5f, s.w * 0.5f, 1.0f) << s.w << "x" << s.h;
        EXPECT_NEAR(box.y + box.height * 0.5f, s.h * 0.5f, 1.0f) << s.w << "x" << s.h;
    }
    Helper::SetTermLookup(nullptr);
}
