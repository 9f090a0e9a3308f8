#pragma once
// What progress calls in the layers above it (main menu, application
// controller, transition, level session, achievements). Each slot is named
// after the operation it stands for and is filled by that subsystem when it
// starts; an empty slot does the least that works, as documented per slot.
#include <functional>
#include <string>
#include <vector>

class WorldInfo;

struct ProgressHooks {
    /// MenuController.Instance exists. Empty: no main menu.
    static inline std::function<bool()> MenuController_Exists;
    /// MenuController.Instance->resetLevelList(): rebuild every world's level grid. Empty: nothing.
    static inline std::function<void()> MenuController_resetLevelList;
    /// The `info` of each of the main menu's world panels (`worlds`), in world order. Empty: none.
    static inline std::function<std::vector<const WorldInfo*>()> MenuController_worldInfos;
    /// GameController.WorldInfos[worldNo], or nullptr. Empty: the shipped assets/worlds files.
    static inline std::function<const WorldInfo*(int)> GameController_WorldInfo;
    /// GameController.RemoveCloudSync() (reaches SceneController.RemoveCloudSync through the
    /// event fan-out). Empty: SceneController::RemoveCloudSync directly.
    static inline std::function<void()> GameController_RemoveCloudSync;
    /// TransitionHelper.LoadScene(name) / LoadSceneByIndex(index): load behind the transition.
    /// Empty: SceneManager::LoadScene directly.
    static inline std::function<void(const std::string&)> TransitionHelper_LoadScene;
    static inline std::function<void(int)> TransitionHelper_LoadSceneByIndex;
    /// SceneTransitioner.Instance: the target of the transition's own tweens,
    /// which a scene load leaves running. Empty: none.
    static inline std::function<const void*()> SceneTransitioner_Instance;
    /// When a level session exists, deactivate its interface canvas. Empty: nothing.
    static inline std::function<void()> LevelController_DeactivateCanvas;
    /// AchievementManager.OnAchievementUnlocked(achievementType) (the AchievementType value). Empty: nothing.
    static inline std::function<void(int)> AchievementManager_OnAchievementUnlocked;

    static bool MainMenuExists() { return MenuController_Exists && MenuController_Exists(); }
    static void ResetLevelListIfMainMenu() {
        if (MainMenuExists() && MenuController_resetLevelList) MenuController_resetLevelList();
    }
    /// Empties every slot (tests).
    static void Clear() {
        MenuController_Exists = nullptr;
        MenuController_resetLevelList = nullptr;
        MenuController_worldInfos = nullptr;
        GameController_WorldInfo = nullptr;
        GameController_RemoveCloudSync = nullptr;
        TransitionHelper_LoadScene = nullptr;
        TransitionHelper_LoadSceneByIndex = nullptr;
        SceneTransitioner_Instance = nullptr;
        LevelController_DeactivateCanvas = nullptr;
        AchievementManager_OnAchievementUnlocked = nullptr;
    }
};
