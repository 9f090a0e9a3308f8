/*
 * Passes each game event on to the handlers held in one shared set of slots. Every event with
 * receivers goes through call, which skips empty slots and runs the handler before returning, so a
 * slow handler holds up the sender and the handlers after it. An exception from a handler is not
 * caught here and would keep the later ones from running. Slots are read at the moment of the
 * event, so a handler filled in afterwards misses that event.
 */
#include "shell/EventListeners.h"

#include "progress/ConsoleHelper.h"
#include "progress/SceneController.h"
#include "shell/AchievementManager.h"
#include "shell/PellimoreStatsManager.h"

// The slots not listed here start empty and wait for their own subsystem to fill them.
EventListeners::Receivers::Receivers()
    : ConsoleHelper_OnGameStart(&ConsoleHelper::OnGameStart),
      ConsoleHelper_OnGameEnd(&ConsoleHelper::OnGameEnd),
      ConsoleHelper_OnUpdate(&ConsoleHelper::OnUpdate),
      AchievementManager_LevelCompleted(&AchievementManager::LevelCompleted),
      SceneController_InitialCloudSync(&SceneController::InitialCloudSync),
      PellimoreStatsManager_InitialCloudSync(&PellimoreStatsManager::InitialCloudSync),
      SceneController_RemoveCloudSync(&SceneController::RemoveCloudSync) {}

namespace {
EventListeners::Receivers& slots() {
    // Created on first use, so a subsystem can fill its slot during static initialisation,
    // whichever source file is initialised first.
    static EventListeners::Receivers r;
    return r;
}

template <class F, class... A>
void call(const F& f, A&&... a) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

EventListeners::Receivers& EventListeners::receivers() { return slots(); }
// Assigns into the same object, so references from receivers() stay valid, but handlers filled in
// by other subsystems are lost and must be set again.
void EventListeners::clearReceivers() { slots() = Receivers{}; }

void EventListeners::OnGameStart() { call(slots().ConsoleHelper_OnGameStart); }
void EventListeners::OnGameEnd() { call(slots().ConsoleHelper_OnGameEnd); }
void EventListeners::OnGameUpdate() { call(slots().ConsoleHelper_OnUpdate); }
void EventListeners::OnMainMenuOpened() { call(slots().CrossPlatformInputManager_OnMainMenuOpened); }

void EventListeners::LevelLoaded() {
    call(slots().SettingsWindow_LevelLoaded);
    call(slots().CrossPlatformInputManager_LevelLoaded);
}

void EventListeners::StartedHuggingWall(Collider2D* coll) { call(slots().InputController_StartedHuggingWall, coll); }
void EventListeners::WallJump(Collider2D*) {}
void EventListeners::PlayerJumped() { call(slots().InputController_PlayerJumped); }
void EventListeners::PlayerLanded() { call(slots().InputController_PlayerLanded); }
void EventListeners::OnFingerLifted() { call(slots().TutorialController_OnFingerLifted); }

void EventListeners::PlayerActiveStateChanged(bool val) {
    // The order of these statements decides the order of the calls; moving a member in Receivers
    // changes nothing here, so keep the two in step.
    call(slots().PlayerShadow_PlayerActiveStateChanged, val);
    call(slots().LevelController_PlayerActiveStateChanged, val);
    call(slots().TutorialController_PlayerActiveStateChanged, val);
    call(slots().SettingsWindow_PlayerActiveStateChanged, val);
}

void EventListeners::PlayerDied() { call(slots().LevelController_PlayerDied); }
void EventListeners::LevelCompleted() { call(slots().LevelController_LevelCompleted); }
// Separate from the overload without arguments: neither calls the other, so a sender that wants
// both the level controller and the achievements told must raise both.
void EventListeners::LevelCompleted(int worldNo, int levelNo) {
    call(slots().AchievementManager_LevelCompleted, worldNo, levelNo);
}
void EventListeners::SceneTransionedInStarted() { call(slots().LevelController_SceneTransionedInStarted); }
void EventListeners::SceneTransionedInFinished() { call(slots().MenuController_SceneTransionedInFinished); }

void EventListeners::InitialCloudSync() {
    call(slots().SceneController_InitialCloudSync);
    call(slots().SettingsWindow_InitialCloudSync);
    call(slots().PellimoreStatsManager_InitialCloudSync);
}

void EventListeners::RemoveCloudSync() { call(slots().SceneController_RemoveCloudSync); }
void EventListeners::WorldThemeChanged(int worldNo) { call(slots().ThemeChanger_WorldThemeChanged, worldNo); }

void EventListeners::OnLanguageChanged(const std::string& language) {
    // The handlers share the sender's string by reference, so one that needs the language after it
    // returns must keep a copy.
    call(slots().SettingsWindow_OnLanguageChanged, language);
    call(slots().PauseWindow_OnLanguageChanged, language);
    call(slots().MenuController_OnLanguageChanged, language);
    call(slots().LevelByBlock_OnLanguageChanged, language);
}

void EventListeners::GamepadConnected() {}
void EventListeners::GamepadDisconnected() {}
