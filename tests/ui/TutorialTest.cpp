// The tutorial window's show rules per attempt, its "thsb_" keys, how it can
// be closed, and the controls it holds while it is up.
#include <gtest/gtest.h>

#include "LevelFixture.h"

#include <string>

#include "app/DesktopStartup.h"
#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/TutorialController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "ui/PauseWindow.h"

namespace {

class Tutorial : public LevelFixture {
protected:
    static TutorialController* tutorial() { return TutorialController::Instance; }
    static bool windowUp() { return tutorial() && tutorial()->tutorialWindow->isVisible(); }
    static bool closeShown() { return tutorial()->btnTutorialWindowClose->gameObject().activeSelf(); }
    /// A restart of the level as after a death (the attempt counter grows).
    static void dieAndRestart() {
        LevelController::RestartLevel(0.0f, false);
        frames(3);
    }
    static void back() { press("Back"); }
};

}  // namespace

TEST_F(Tutorial, FirstVisitShowsTheCloseButtonOnlyAfterTheDemonstrationAndBackClosesIt) {
    open("1-1");  // a Move level
    EXPECT_TRUE(InputController::InputDisabled);
    frames(FRAMES_PER_SECOND);  // the player becomes active, the window comes 0.3 s later
    ASSERT_TRUE(windowUp());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("thsb_Move", 0), 1);
    EXPECT_FALSE(closeShown());
    back();  // nothing to close with yet
    EXPECT_TRUE(windowUp());
    frames(3 * FRAMES_PER_SECOND);  // one play of the demonstration and the reading time
    EXPECT_TRUE(closeShown());
    EXPECT_TRUE(InputController::InputDisabled);
    back();
    frames(FRAMES_PER_SECOND / 2);
    EXPECT_FALSE(windowUp());
    EXPECT_FALSE(InputController::InputDisabled);
}

TEST_F(Tutorial, ShownOnTheFirstTwoAttemptsWithTheButtonAtOnceWhenSeen) {
    open("1-1");
    frames(FRAMES_PER_SECOND);
    ASSERT_TRUE(windowUp());
    dieAndRestart();  // attempt 2
    frames(FRAMES_PER_SECOND);
    ASSERT_TRUE(windowUp());
    EXPECT_TRUE(closeShown());  // seen before: closable at once
    tutorial()->btnTutorialWindowClose->press();
    frames(FRAMES_PER_SECOND / 2);
    dieAndRestart();  // attempt 3
    frames(FRAMES_PER_SECOND);
    EXPECT_FALSE(windowUp());
    EXPECT_TRUE(TutorialController::HideTutorial);
    EXPECT_FALSE(InputController::InputDisabled);
}

TEST_F(Tutorial, RestartWithFreshAttemptsAndOtherKindsShowNothing) {
    open("1-1");
    frames(FRAMES_PER_SECOND);
    LevelController::RestartLevel(0.0f, true);  // as the completed window's Restart
    frames(3 + FRAMES_PER_SECOND);
    EXPECT_FALSE(windowUp());
    EXPECT_FALSE(InputController::InputDisabled);

    open("1-3");  // LongJump has no window
    EXPECT_FALSE(InputController::InputDisabled);
    frames(FRAMES_PER_SECOND);
    EXPECT_FALSE(windowUp());
}

TEST_F(Tutorial, ResumingFromPauseKeepsTheControlsOffUnderTheOpenWindow) {
    open("1-1");
    frames(FRAMES_PER_SECOND);
    ASSERT_TRUE(windowUp());
    auto* pause = dynamic_cast<PauseWindow*>(LevelController::Instance->pauseWindowLandscape.get());
    pause->show();
    frames(FRAMES_PER_SECOND / 2);
    pause->resume();
    frames(3 * FRAMES_PER_SECOND);  // closed, the cue played, time runs again
    EXPECT_FALSE(pause->isResuming());
    EXPECT_TRUE(windowUp());
    EXPECT_TRUE(InputController::InputDisabled);
}

TEST_F(Tutorial, TelevisionProfileSkipsTheWindowAndKeepsTheControls) {
    // A television has no touch screen to demonstrate: the level plays at once.
    Helper::SetBuildProfile(Helper::BuildProfile::Tv());
    ASSERT_TRUE(Helper::IsAndroidTV());
    open("1-1");
    EXPECT_FALSE(InputController::InputDisabled);
    frames(2 * FRAMES_PER_SECOND);
    EXPECT_FALSE(windowUp());
    EXPECT_FALSE(InputController::InputDisabled);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("thsb_Move", 0), 0);
}
