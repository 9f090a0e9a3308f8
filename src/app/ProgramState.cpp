#include "app/ProgramState.h"

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "level/WindowHooks.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputActions.h"
#include "platform/input/TextInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/AchievementManager.h"
#include "shell/AnalyticsLog.h"
#include "shell/ConsoleWindow.h"
#include "shell/GameController.h"
#include "shell/PellimoreStatsManager.h"
#include "ui/AlertWindow.h"
#include "ui/WindowHelper.h"

namespace ProgramState {

void Reset() {
    FrameLoop::instance().resetForTests();
    PlayerController::ResetStatics();
    InputController::ResetStatics();
    CrossPlatformInputManager::ResetStatics();
    PellimoreStatsManager::ResetForTests();
    InputActions::reset();
    TextInput::reset();
    AchievementManager::ResetForTests();
    ConsoleWindow::ShowFPS = ConsoleWindow::HideJoystick = ConsoleWindow::SlowDownGame = false;
    PlayerPrefsWrapper::ResetForTests();
    PlayerPrefs::ResetForTests();
    StandaloneDataHelper::ResetForTests();
    SceneController::ResetForTests();
    ConsoleHelper::ResetForTests();
    Helper::ResetForTests();
    GameController::ClearBackButtonCallback();
    GameController::newWorldUnlockNumber = 0;
    WindowHelper::ResetForTests();
    AlertWindow::NonDismissable = false;
    AnalyticsLog::Close();
    TutorialController::Enabled = true;
    TutorialController::HideTutorial = false;
    WindowHooks::SetFocusOnButton = nullptr;
    WindowHooks::SetFocusToNothing = nullptr;
    WindowHooks::PopTransform = nullptr;
}

}  // namespace ProgramState
