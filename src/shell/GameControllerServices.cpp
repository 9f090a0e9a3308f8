#include "shell/GameControllerServices.h"

#include "platform/core/Log.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/ConsoleHelper.h"
#include "shell/AchievementManager.h"
#include "shell/EventListeners.h"
#include "shell/SceneTransitioner.h"

void GameControllerServices::RunCloudMerge() {
    ++CloudMergeCount;
    EventListeners::InitialCloudSync();
}

void GameControllerServices::awake() {
    Instance = this;
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    cloud.Synchronized = [](bool success) {
        if (success) RunCloudMerge();
    };
    cloud.ChangedExternally = [](CloudKeyValueStore::ChangeReason, const std::vector<std::string>& keys) {
        if (!keys.empty()) RunCloudMerge();
    };
    ConsoleHelper::OnGameLoaded = &RunCloudMerge;
    // A new screen width rebuilds the transition's grid of blocks for it.
    ConsoleHelper::OnResolutionChange = &SceneTransitioner::ReInit;
    AchievementManager::InstallHooks();
    cloud.Initialize();
    AchievementManager::AuthenticateUser();
    EventListeners::OnGameStart();
}

void GameControllerServices::update() {
    CloudKeyValueStore::Instance().Update();
    EventListeners::OnGameUpdate();
}

void GameControllerServices::onApplicationQuit() {
    EventListeners::OnGameEnd();
    CloudKeyValueStore::Instance().Flush();
}

void GameControllerServices::onDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    CloudKeyValueStore& cloud = CloudKeyValueStore::Instance();
    cloud.Synchronized = nullptr;
    cloud.ChangedExternally = nullptr;
    ConsoleHelper::OnResolutionChange = nullptr;
}
