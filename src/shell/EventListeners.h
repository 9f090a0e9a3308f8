#pragma once
// The game-event fan-out: each operation is a named event that calls, in a
// fixed order, the static handlers of the subsystems that react to it. Senders
// never call receivers directly for these events.
//
// The receivers live in several layers (progress, level, objects, ui), some of
// them above this one, so each receiver has a named slot below that its own
// subsystem fills when it starts. The order of the calls is the order of the
// slots in each event, never the order in which slots were filled. An empty
// slot is skipped. Everything runs synchronously on the main thread.
#include <functional>
#include <string>

class Collider2D;

class EventListeners {
public:
    static void OnGameStart();
    static void OnGameEnd();
    static void OnGameUpdate();
    static void OnMainMenuOpened();
    static void LevelLoaded();
    /// coll: the wall's collider.
    static void StartedHuggingWall(Collider2D* coll);
    /// coll: the wall's collider. Nobody listens.
    static void WallJump(Collider2D* coll);
    static void PlayerJumped();
    static void PlayerLanded();
    static void OnFingerLifted();
    static void PlayerActiveStateChanged(bool val);
    static void PlayerDied();
    static void LevelCompleted();
    static void LevelCompleted(int worldNo, int levelNo);
    static void SceneTransionedInStarted();
    static void SceneTransionedInFinished();
    static void InitialCloudSync();
    static void RemoveCloudSync();
    static void WorldThemeChanged(int worldNo);
    static void OnLanguageChanged(const std::string& language);
    /// Nobody listens.
    static void GamepadConnected();
    static void GamepadDisconnected();

    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using IntAction = std::function<void(int)>;
    using Int2Action = std::function<void(int, int)>;
    using ColliderAction = std::function<void(Collider2D*)>;
    using StringAction = std::function<void(const std::string&)>;

    /// One slot per receiver, named <receiver class>_<handler>, grouped by event
    /// in call order. Receivers in this layer or below it are filled from the start.
    struct Receivers {
        Receivers();
        Action ConsoleHelper_OnGameStart;
        Action ConsoleHelper_OnGameEnd;
        Action ConsoleHelper_OnUpdate;
        Action CrossPlatformInputManager_OnMainMenuOpened;
        // LevelLoaded
        Action SettingsWindow_LevelLoaded;
        Action CrossPlatformInputManager_LevelLoaded;
        ColliderAction InputController_StartedHuggingWall;
        Action InputController_PlayerJumped;
        Action InputController_PlayerLanded;
        Action TutorialController_OnFingerLifted;
        // PlayerActiveStateChanged
        BoolAction PlayerShadow_PlayerActiveStateChanged;
        BoolAction LevelController_PlayerActiveStateChanged;
        BoolAction TutorialController_PlayerActiveStateChanged;
        BoolAction SettingsWindow_PlayerActiveStateChanged;
        Action LevelController_PlayerDied;
        Action LevelController_LevelCompleted;
        Int2Action AchievementManager_LevelCompleted;
        Action LevelController_SceneTransionedInStarted;
        Action MenuController_SceneTransionedInFinished;
        // InitialCloudSync
        Action SceneController_InitialCloudSync;
        Action SettingsWindow_InitialCloudSync;
        Action PellimoreStatsManager_InitialCloudSync;
        Action SceneController_RemoveCloudSync;
        IntAction ThemeChanger_WorldThemeChanged;
        // OnLanguageChanged
        StringAction SettingsWindow_OnLanguageChanged;
        StringAction PauseWindow_OnLanguageChanged;
        StringAction MenuController_OnLanguageChanged;
        StringAction LevelByBlock_OnLanguageChanged;
    };

    /// The slots, for the subsystems to fill (and tests to inspect).
    static Receivers& receivers();
    /// Back to the slots of the start: only this layer's and the ones below filled (tests).
    static void clearReceivers();
};
