// The pause and level-completed windows in the shipped levels, opened and
// answered through the player's own input (Options, Back) and their buttons:
// the "Go" cue's timing, back during and after the pause's in-animation,
// Esc on the completed window, Next, Restart and the quit question.
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"

#include <filesystem>
#include <string>

#include "app/DesktopStartup.h"
#include "app/LevelDressing.h"
#include "app/LevelLaunch.h"
#include "app/LevelScenes.h"
#include "app/ProgramState.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "progress/SceneController.h"
#include "shell/AnalyticsLog.h"
#include "shell/GameController.h"
#include "ui/ConfirmWindow.h"
#include "ui/LevelCompletedWindow.h"
#include "ui/PauseWindow.h"

namespace {

class LevelWindows : public LevelFixture {
protected:
    /// Esc: both Back and Options go down.
    static void escape() {
        InputActions::setInjectedButton("Back", true);
        InputActions::setInjectedButton("Options", true);
        frames(1);
        InputActions::setInjectedButton("Back", false);
        InputActions::setInjectedButton("Options", false);
    }
    static PauseWindow* pause() {
        return dynamic_cast<PauseWindow*>(LevelController::Instance->pauseWindowLandscape.get());
    }
    static LevelCompletedWindow* completed() {
        return dynamic_cast<LevelCompletedWindow*>(LevelController::Instance->levelCompletedWindow.get());
    }
    static GameObject* selected() { return EventSystem::current()->currentSelectedGameObject(); }
    /// Plays 1-L's reference replay until the completed window has come in;
    /// afterOpen runs after the level's first frame.
    static void complete(int level, const std::function<void()>& afterOpen = {}) {
        ReplayParseResult replay = parseReplayFile(LevelScenes::replayPath(1, level));
        ASSERT_TRUE(replay.replay) << replay.error->text();
        const auto input = LevelLaunch::replayInput(*replay.replay);
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel("1-" + std::to_string(level), error)) << error;
        const long long total = replay.replay->totalFrames() + 2 * FRAMES_PER_SECOND;
        for (long long n = 1; n <= total; ++n) {
            input(n);
            FrameLoop::instance().runFrame(FRAME);
            if (n == 1 && afterOpen) afterOpen();
        }
        InputActions::clearInjected();
        ASSERT_TRUE(PlayerController::EndPointReached);
        ASSERT_NE(completed(), nullptr);
        ASSERT_TRUE(completed()->isVisible());
    }
};

}  // namespace

TEST_F(LevelWindows, PauseOpensOnOptionsIgnoresBackWhileComingInAndResumesAfterTheGoCue) {
    open("1-3");
    frames(FRAMES_PER_SECOND);
    InputController::CurrentControlSchemeIsTouch = false;
    press("Options");
    PauseWindow* p = pause();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->uiElmPause->isVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 1);

    press("Back");  // still coming in: nothing
    EXPECT_TRUE(p->uiElmPause->isVisible());
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(selected(), &p->btnResume->gameObject());

    press("Back");  // open: back is Resume
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 0);
    // Out-animation (0.2 s), then 0.5 s, then the cue: time runs 1.2 s after the cue starts.
    const int cueStarts = static_cast<int>((0.2f + PauseWindow::RESUME_DELAY) * FRAMES_PER_SECOND);
    frames(cueStarts + FRAMES_PER_SECOND);  // 1.0 s into the cue
    EXPECT_TRUE(p->isResuming());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(InputController::InputDisabled);  // controls can already be held
    frames(FRAMES_PER_SECOND / 6);              // ~1.17 s
    EXPECT_EQ(Time::timeScale(), 0.0f);
    frames(FRAMES_PER_SECOND / 10 + 2);         // past 1.2 s
    EXPECT_FALSE(p->isResuming());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelWindows, PauseRestartKeepsTheAttemptAndQuitAsksFirst) {
    TutorialController::Enabled = false;  // 1-2 teaches the jump; not what this is about
    open("1-2");
    frames(FRAMES_PER_SECOND);
    InputController::CurrentControlSchemeIsTouch = false;
    press("Options");
    frames(FRAMES_PER_SECOND / 2);
    PauseWindow* p = pause();
    p->btnQuit->press();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_TRUE(ConfirmWindow::Instance->isOpen());
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 2);
    press("Back");  // the question closes; the pause stays
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(ConfirmWindow::Instance->isOpen());
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(Application::quitRequested());

    const int attempt = LevelController::AttemptCount;
    p->btnRestart->press();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-2");
    EXPECT_EQ(LevelController::AttemptCount, attempt + 1);
    EXPECT_FALSE(pause()->uiElmPause->isVisible());
}

TEST_F(LevelWindows, CompletedWindowStoresTheRunIgnoresEscAndGoesOnToTheNextLevel) {
    complete(1);
    LevelCompletedWindow* w = completed();
    const int index = SceneController::GetBuildIndex(1, 1);
    EXPECT_TRUE(w->setNewBestTime);
    EXPECT_GE(w->receivedStar, 1);
    EXPECT_GT(SceneController::GetBestTimeForLevel(index), 0.0f);
    EXPECT_EQ(SceneController::GetLevelCompletionStat(index), w->receivedStar);
    EXPECT_EQ(GameController::BackButtonCallbackCount(), 0);

    escape();
    frames(4 * FRAMES_PER_SECOND);  // the whole reveal
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(pause()->uiElmPause->isVisible());
    EXPECT_EQ(selected(), &w->btnNext->gameObject());

    w->btnNext->press();
    frames(FRAMES_PER_SECOND);  // the window closes, then the block transition covers for 0.55 s
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-2");
    EXPECT_EQ(LevelController::AttemptCount, 1);
    frames(FRAMES_PER_SECOND);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelWindows, CompletedRestartStartsTheAttemptsAgain) {
    complete(2);
    frames(4 * FRAMES_PER_SECOND);
    completed()->btnRestart->press();
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "1-2");
    EXPECT_FALSE(PlayerController::EndPointReached);
    EXPECT_EQ(LevelController::AttemptCount, 1);
}

TEST_F(LevelWindows, NoNextWhenTheNextLevelCannotLoadAndRestartHasFocus) {
    // The level after 1-2 is catalogued but cannot be loaded (no map, or a refused one).
    const int last = 2;
    complete(last, [] {
        ASSERT_NE(completed(), nullptr);
        completed()->levelLoads = [](int) { return false; };
    });
    frames(4 * FRAMES_PER_SECOND);
    LevelCompletedWindow* w = completed();
    EXPECT_FALSE(w->nextButtonActive());
    EXPECT_EQ(selected(), &w->btnRestart->gameObject());
    w->btnNext->press();
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "1-" + std::to_string(last));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LevelWindows, EachBulbPressCountsOnceAndHintsFromTheSecond) {
    const auto logDir = std::filesystem::path(::testing::TempDir()) / ("pellimore-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(logDir);
    AnalyticsLog::Open(logDir.string());
    open("1-3");
    frames(FRAMES_PER_SECOND);
    press("Options");
    frames(FRAMES_PER_SECOND / 2);
    ASSERT_EQ(LevelController::GetBulbButtonClickCount(), 0);
    const int before = AnalyticsLog::LinesWritten();  // the session's start line
    pause()->bulb();
    EXPECT_EQ(LevelController::GetBulbButtonClickCount(), 1);
    EXPECT_EQ(AnalyticsLog::LinesWritten(), before);  // the first press reports no hint
    pause()->bulb();
    EXPECT_EQ(LevelController::GetBulbButtonClickCount(), 2);
    EXPECT_EQ(AnalyticsLog::LinesWritten(), before + 2);  // the "Hint" event and its web hit
    AnalyticsLog::Close();
    std::filesystem::remove_all(logDir);
}
