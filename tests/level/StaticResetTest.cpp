// Every file of the level and shell code that owns statics is in the registry:
// a headless run or a test after a death, a world unlock and a hidden
// tutorial starts from what a new process has.
#include <gtest/gtest.h>

#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "level/WindowHooks.h"
#include "platform/core/StaticState.h"
#include "shell/GameController.h"

namespace {

TEST(StaticResetTest, ResetAllClearsTheLevelAndShellStatics) {
    PlayerController::IsDead = true;
    PlayerController::EndPointReached = true;
    TutorialController::Enabled = false;
    TutorialController::HideTutorial = true;
    WindowHooks::SetFocusToNothing = [] {};
    GameController::newWorldUnlockNumber = 3;
    StaticState::ResetAll();
    EXPECT_FALSE(PlayerController::IsDead);
    EXPECT_FALSE(PlayerController::EndPointReached);
    EXPECT_TRUE(TutorialController::Enabled);
    EXPECT_FALSE(TutorialController::HideTutorial);
    EXPECT_FALSE(WindowHooks::SetFocusToNothing);
    EXPECT_EQ(GameController::newWorldUnlockNumber, 0);
}

}  // namespace
