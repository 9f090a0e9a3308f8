/*
 * Connects the cloud store, the platform hooks and the achievements to the game's event fan-out
 * while the component lives. awake installs the callbacks before it starts the services, update
 * drives them each frame, and onDestroy detaches callbacks again. Instance marks which component
 * currently owns these connections.
 */
#include "shell/GameControllerServices.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "progress/Helper.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/ConsoleHelper.h"
#include "shell/AchievementManager.h"
#include "shell/EventListeners.h"
#include "shell/GameController.h"
#include "shell/SceneTransitioner.h"

void GameControllerServices::RunCloudMerge() {
    ++CloudMergeCount;
    EventListeners::InitialCloudSync();
}

void GameControllerServices::awake() {
    Instance = this;
    Log::message("Game Version: " + std::to_string(GameController::GameVersion));
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    // Both callbacks are set before Initialize, so a synchronisation that finishes during it is
    // not missed.
    cloud.Synchronized = [](bool success) {
        if (success) RunCloudMerge();
    };
    cloud.ChangedExternally = [](CloudKeyValueStore::ChangeReason, const std::vector<std::string>& keys) {
        // A change that names no keys has nothing to merge.
        if (!keys.empty()) RunCloudMerge();
    };
    ConsoleHelper::OnGameLoaded = &RunCloudMerge;
    // A new screen width rebuilds the transition's grid of blocks for it.
    ConsoleHelper::OnResolutionChange = &SceneTransitioner::ReInit;
    ConsoleHelper::OnForceReturnToTitleScreen = &GameController::ForceReturnToTitleScreen;
    AchievementManager::InstallHooks();
    cloud.Initialize();
    AchievementManager::AuthenticateUser();
    EventListeners::OnGameStart();
}

void GameControllerServices::update() {
    // Runs before the update event, so a merge it sets off is done when this frame's listeners
    // run.
    CloudKeyValueStore::Instance().Update();
    GameController::PollVersionCheck();
    // The pointer goes away while the game is played with keys or a pad, and comes back with the mouse.
    if (Helper::IsStandAlone())
        GameController::updateMouse(Input::mousePosition(), Input::GetMouseButton(0) || Input::GetMouseButton(1),
                                    Input::anyKeyDown(), Time::unscaledDeltaTime());
    EventListeners::OnGameUpdate();
}

void GameControllerServices::onApplicationQuit() {
    EventListeners::OnGameEnd();
    // Comes after the game-end event, so values its listeners put in the store are written too.
    CloudKeyValueStore::Instance().Flush();
}

void GameControllerServices::onDestroy() {
    // A component that is no longer the current one leaves the callbacks alone, because they now
    // serve its successor.
    if (Instance != this) return;
    Instance = nullptr;
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    cloud.Synchronized = nullptr;
    cloud.ChangedExternally = nullptr;
    ConsoleHelper::OnResolutionChange = nullptr;
    ConsoleHelper::OnForceReturnToTitleScreen = nullptr;
}
