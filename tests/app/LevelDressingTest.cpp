// Map levels opened for the window wear the same dressing as the level built
// in code: heads-up labels, the joystick, the pause panel and the
// level-completed panel, all handed to the level session. Driven headless from
// the reference replays: the completed panel goes on to the next map level,
// offers no Next after the last shipped map, and Back quits the game.
#include <gtest/gtest.h>

#include <string>

#include "app/DesktopStartup.h"
#include "app/ProgramState.h"
#include "app/LevelDressing.h"
#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "app/PlayableTestLevel.h"
#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "level/SimpleLevelWindows.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/PellimoreStatsManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class LevelDressingTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshProgram();
        DesktopStartup::Options options;
        options.useSaveFile = false;  // progress stays in memory
        DesktopStartup::begin(options);
    }
    void TearDown() override {
        DesktopStartup::end();
        freshProgram();
    }
    static void freshProgram() {
        ProgramState::Reset();
        FrameLoop::instance().addSystem(&InputSystem::instance());
    }
    static void frames(int n) { FrameLoop::instance().runFrames(n, FRAME); }
    /// One frame with the button held, then one with it released.
    static void press(const std::string& action) {
        InputActions::setInjectedButton(action, true);
        frames(1);
        InputActions::setInjectedButton(action, false);
        frames(1);
    }
    static SimpleLevelCompletedWindow* completedWindow() {
        LevelController* session = LevelController::Instance;
        return session ? dynamic_cast<SimpleLevelCompletedWindow*>(session->levelCompletedWindow.get()) : nullptr;
    }
    /// Opens level 1-L and plays its reference replay until the completed panel is open.
    static void complete(int level) {
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel("1-" + std::to_string(level), error)) << error;
        ReplayParseResult replay = parseReplayFile(LevelScenes::replayPath(1, level));
        ASSERT_TRUE(replay.replay) << replay.error->text();
        const auto input = LevelLaunch::replayInput(*replay.replay);
        const long long total = replay.replay->totalFrames() + 2 * 60;  // the panel opens 1 s after the end
        for (long long n = 1; n <= total; ++n) {
            input(n);
            FrameLoop::instance().runFrame(FRAME);
        }
        ASSERT_TRUE(PlayerController::EndPointReached);
        ASSERT_NE(completedWindow(), nullptr);
        ASSERT_TRUE(completedWindow()->isVisible());
    }
    /// The level session of the active scene holds every piece of the dressing.
    static void expectDressed() {
        LevelController* session = LevelController::Instance;
        ASSERT_NE(session, nullptr);
        EXPECT_NE(GameObject::Find(LevelDressing::CANVAS), nullptr);
        EXPECT_TRUE(session->txtLevel);
        EXPECT_TRUE(session->txtAttempt);
        EXPECT_TRUE(session->txtTimer);
        EXPECT_TRUE(session->txtTapToRestart);
        EXPECT_TRUE(session->uiTapToRestart);
        EXPECT_TRUE(session->btnPause);
        EXPECT_TRUE(session->hudRect);
        EXPECT_NE(dynamic_cast<SimplePauseWindow*>(session->pauseWindowLandscape.get()), nullptr);
        EXPECT_NE(completedWindow(), nullptr);
        const InputController* input = session->gameObject().getComponent<InputController>();
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(input->joystick);
    }
};

}  // namespace

TEST_F(LevelDressingTest, MapLevelInTheWindowHasHudAndBothPanels) {
    std::string error;
    ASSERT_TRUE(LevelLaunch::openLevel("1-3", error)) << error;
    frames(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-3");
    expectDressed();
    EXPECT_NE(LevelController::Instance->txtLevel->text.find("1-3"), std::string::npos);

    // Options (a key, so keyboard controls) opens the pause panel once the level runs, and closes it again.
    frames(60);
    InputController::CurrentControlSchemeIsTouch = false;
    auto* pause = dynamic_cast<SimplePauseWindow*>(LevelController::Instance->pauseWindowLandscape.get());
    ASSERT_NE(pause, nullptr);
    press("Options");
    EXPECT_TRUE(pause->isVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    press("Options");  // closes it, and does not open it again in the same frame
    EXPECT_FALSE(pause->isVisible());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelDressingTest, LevelBuiltInCodeWearsTheSameDressing) {
    SceneManager::LoadScene(PlayableTestLevel::Register());
    frames(3);
    expectDressed();
    EXPECT_EQ(LevelController::Instance->txtLevel->text, "Test World");
}

TEST_F(LevelDressingTest, CompletedPanelGoesOnToTheNextMapLevel) {
    complete(1);
    SimpleLevelCompletedWindow* panel = completedWindow();
    EXPECT_TRUE(panel->setNewBestTime);
    EXPECT_GE(panel->receivedStar, 1);
    EXPECT_TRUE(panel->nextAvailable());
    EXPECT_NE(panel->label->text.find("next"), std::string::npos) << panel->label->text;

    press("Jump");
    frames(10);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-2");
    expectDressed();
    EXPECT_FALSE(completedWindow()->isVisible());
    EXPECT_EQ(LevelController::AttemptCount, 1);
    frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the new level runs
}

TEST_F(LevelDressingTest, CompletedPanelPlaysAgainOnRestart) {
    complete(2);
    press("Restart");
    frames(10);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-2");
    EXPECT_FALSE(PlayerController::EndPointReached);
    EXPECT_FALSE(completedWindow()->isVisible());
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(LevelDressingTest, LastShippedMapOffersNoNextAndBackQuits) {
    // The last map of world 1 so far: the level after it is catalogued but has no map yet.
    int last = 1;
    while (LevelScenes::loadsLevel(SceneController::GetBuildIndex(1, last + 1))) ++last;
    complete(last);
    SimpleLevelCompletedWindow* panel = completedWindow();
    EXPECT_FALSE(panel->nextAvailable());
    EXPECT_EQ(panel->label->text.find("next"), std::string::npos) << panel->label->text;
    EXPECT_FALSE(LevelScenes::loadsLevel(SceneController::GetBuildIndex(1, last + 1)));

    EXPECT_FALSE(Application::quitRequested());
    press("Back");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "1-" + std::to_string(last));
}
