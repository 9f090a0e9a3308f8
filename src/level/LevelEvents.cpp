/*
 * Stores the level's static handlers in the event table of EventListeners, so that events raised
 * there can reach level code. The handlers belong to no object, so the slots do not dangle when a
 * scene is reloaded; those of LevelController find the current session through Instance.
 */
#include "level/LevelEvents.h"

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerShadow.h"
#include "level/TutorialController.h"
#include "shell/EventListeners.h"

void LevelEvents::connect() {
    // Must stay a reference: filling a copy would leave the shared table unchanged.
    EventListeners::Receivers& r = EventListeners::receivers();
    r.CrossPlatformInputManager_OnMainMenuOpened = &CrossPlatformInputManager::OnMainMenuOpened;
    r.CrossPlatformInputManager_LevelLoaded = &CrossPlatformInputManager::LevelLoaded;
    r.InputController_StartedHuggingWall = &InputController::StartedHuggingWall;
    r.InputController_PlayerJumped = &InputController::PlayerJumped;
    r.InputController_PlayerLanded = &InputController::PlayerLanded;
    r.TutorialController_OnFingerLifted = &TutorialController::OnFingerLifted;
    // This event has three receivers, each with a slot of its own.
    r.PlayerShadow_PlayerActiveStateChanged = &PlayerShadow::PlayerActiveStateChanged;
    r.LevelController_PlayerActiveStateChanged = &LevelController::PlayerActiveStateChanged;
    r.TutorialController_PlayerActiveStateChanged = &TutorialController::PlayerActiveStateChanged;
    r.LevelController_PlayerDied = &LevelController::PlayerDied;
    r.LevelController_LevelCompleted = [] { LevelController::LevelCompleted(); };
    r.LevelController_SceneTransionedInStarted = &LevelController::SceneTransionedInStarted;
}
