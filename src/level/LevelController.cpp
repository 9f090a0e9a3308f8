/*
 * Runs one play session of a level scene, from a frozen start through the timed run to a death or
 * completion and the next load. awake registers the session as Instance, empties the static timed
 * list and calls reset, which holds the time scale at 0 until SceneTransionedInStarted sets it to
 * 1. From then on update advances the run timer and fires due timed functions, while the static
 * event handlers act through Instance and return when it is null. Restarts go through
 * _restartLevel, which counts the attempt and reloads the scene; the static attempt count and
 * restart flag carry over, and the instance's own state is built anew.
 */
#include "level/LevelController.h"

#include <cmath>

#include "level/InputController.h"
#include "level/ProgressBridge.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "level/TutorialController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SortingLayers.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "shell/EventListeners.h"
#include "shell/GameController.h"
#include "shell/ConsoleWindow.h"
#include "shell/SettingsWindow.h"
#include "shell/PellimoreStatsManager.h"
#include "shell/SceneTransitioner.h"

int LevelController::AttemptCount = 1;
bool LevelController::IsRestartedLevel = false;
std::vector<TimedFunction> LevelController::TimedFunctions;
LevelController* LevelController::Instance = nullptr;
// The layer numbers are -1 until the first awake looks them up, so code that reads them must run
// after a session was created.
int LevelController::LAYER_ENVIRONMENT = -1;
int LevelController::LAYER_BOUNCING_PAD = -1;
int LevelController::LAYER_PLAYER = -1;
int LevelController::LAYER_OBSTACLE = -1;
int LevelController::LAYER_DEADZONE = -1;
int LevelController::LAYER_LASER = -1;
int LevelController::LAYER_ENDPOINT = -1;
int LevelController::SORTING_LAYER_OVER_PLAYER = -1;

namespace {
const char* const RESTART_CALL = "_restartLevel";
const char* const COMPLETED_WINDOW_CALL = "showLevelCompletedWindow";
const char* const BULB_CLICKED_KEY = "bulb_clicked";

void setActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}
// Switches the whole object that owns the component, so anything else on that object goes with it.
template <class C>
void setActive(const Ref<C>& c, bool on) {
    if (c) c->gameObject().setActive(on);
}
}  // namespace

// ---------------------------------------------------------------- creation

void LevelController::awake() {
    Instance = this;
    // A new scene: no window of the old one answers back any more.
    GameController::ClearBackButtonCallback();
    // The list is static and outlives the scene: entries left from the previous load would
    // otherwise fire in this one, possibly on objects that are gone.
    TimedFunctions.clear();
    // Timed functions count from here. With a session created at game time 40, an entry for 5
    // becomes due once Time::time() passes 45.
    levelStartedAt = Time::time();

    LAYER_ENVIRONMENT = LayerMask::NameToLayer("Environment");
    LAYER_BOUNCING_PAD = LayerMask::NameToLayer("Bouncing Pad");
    LAYER_PLAYER = LayerMask::NameToLayer("Player");
    LAYER_OBSTACLE = LayerMask::NameToLayer("Obstacle");
    LAYER_DEADZONE = LayerMask::NameToLayer("Deadzone");
    LAYER_LASER = LayerMask::NameToLayer("Laser");
    LAYER_ENDPOINT = LayerMask::NameToLayer("End Point");
    // The value -1 stands for a missing layer; exists is asked first so that rankOf only gets a
    // known name.
    SORTING_LAYER_OVER_PLAYER = SortingLayers::exists("Over Player") ? SortingLayers::rankOf("Over Player") : -1;

    // The intro fades the two labels through their canvas groups; a label
    // authored without one gets one rather than failing to fade.
    auto groupOf = [](const Ref<HudLabel>& label) -> CanvasGroup* {
        if (!label) return nullptr;
        CanvasGroup* group = label->getComponent<CanvasGroup>();
        return group ? group : label->gameObject().addComponent<CanvasGroup>();
    };
    cgTxtLevel = groupOf(txtLevel);
    cgTxtAttempt = groupOf(txtAttempt);
    if (canvas) {
        // The level camera (the dead-zone camera sits on the main camera).
        canvas->worldCamera = Camera::main();
        canvas->gameObject().setActive(true);
    }

    pauseWindow = pauseWindowLandscape;
    bindButtons();

    setActive(btnTutorial, false);
    setActive(bulbButtonHolder, false);
    setActive(uiTapToRestart, false);

    lights2d.clear();
    const bool highQuality = SettingsWindow::GetQuality() == SettingsWindow::Quality::High;
    if (Scene* scene = gameObject().scene()) {
        for (const auto& obj : scene->objects()) {
            for (Light2D* light : obj->getComponents<Light2D>()) {
                lights2d.emplace_back(light);
                // Below high quality the light's object is switched off but its reference stays in
                // lights2d, so the list covers the scene's lights at either setting.
                if (!highQuality) light->gameObject().setActive(false);
            }
        }
    }

    // A small phone's canvas follows the width a little more, so the heads-up
    // display keeps its size against the short side.
    if (canvas && ProgressBridge::isSmallTouchDevice()) {
        if (auto* scaler = canvas->getComponent<CanvasScaler>()) scaler->matchWidthOrHeight = SMALL_SCREEN_CANVAS_MATCH;
    }

    // Comes last because reset relies on the work above: the intro fades the canvas groups, and
    // UnPauseGame reports through Instance.
    reset(false);
}

void LevelController::bindButtons() {
    // The buttons are other objects and may outlive this session: each press
    // finds the session through a Ref and does nothing once it is gone.
    const Ref<LevelController> self(this);
    if (btnPauseExtended) {
        // Forwarding the click keeps the conditions for pausing in btnPause's handler alone. The
        // target is looked up at press time, not when binding.
        btnPauseExtended->onClick = [self] {
            if (self && self->btnPause) self->btnPause->click();
        };
    }
    if (btnPause) {
        btnPause->onClick = [self] {
            LevelController* level = self.get();
            // A scale below 1 includes the frozen start and a game that is already paused, so a
            // press then opens no window.
            if (!level || Time::timeScale() < 1.0f) return;
            if (level->pauseWindow) level->pauseWindow->show();
            setActive(level->txtLevel, false);
            setActive(level->txtAttempt, false);
        };
    }
    if (btnReloadExtended) {
        btnReloadExtended->onClick = [self] {
            if (self && self->btnReload) self->btnReload->click();
        };
    }
    if (btnReload) {
        btnReload->onClick = [self] {
            // Until the run timer has moved there is nothing to restart, and a press must not cost
            // an attempt.
            if (self && self->timeSinceStart > 0.0f) RestartLevel(0.0f, false);
        };
    }
}

// The music's world comes from LevelSpecifics rather than from worldNo, so a scene outside the
// catalogue can still name its world.
void LevelController::start() { GameController::initMusic(getCurrentWorldNo()); }

void LevelController::onDestroy() {
    // If the next scene's session has already registered itself, the old one must not wipe that
    // pointer.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- a run

void LevelController::reset(bool reload) {
    if (reload) {
        // Zero, because _restartLevel adds one: the reloaded level begins at attempt 1.
        AttemptCount = 0;
        _restartLevel();
    } else if (PlayerController::Instance) {
        PlayerController::Instance->reset();
    }

    timeSinceStart = 0.0f;
    if (txtTimer) txtTimer->text = ProgressBridge::runTimeText(0.0f);

    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    if (entry.worldNo > 0) {
        worldNo = entry.worldNo;
        levelNo = entry.levelNo;
        ProgressBridge::setLastPlayed(worldNo, entry.buildIndex);
        if (txtLevel)
            txtLevel->text = ProgressBridge::translate("World") + ": " + std::to_string(worldNo) + "-" +
                             std::to_string(levelNo);
    } else {
        worldNo = 0;
        levelNo = 0;
        if (txtLevel) txtLevel->text = "Test World";
    }

    // Needs worldNo and levelNo from above, since it reports them. It also sets the time scale, so
    // the freeze has to follow it.
    UnPauseGame();
    Time::setTimeScale(0.0f);  // frozen until the scene has come in

    // With no transition running, the session schedules its own start a few frames ahead;
    // otherwise the time scale would stay at 0.
    if (!SceneTransitioner::IsTransitioning) {
        ProgressBridge::delayedFuncFrame([] { SceneTransionedInStarted(); }, 3);
    }

    if (hudRect && hudRect->activeInHierarchy()) playLabelIntro();

    ProgressBridge::setFocusToNothing();
    unlockTillNextLevel();
    PellimoreStatsManager::TotalAttemptsIncreased();
    // The handler looks up Instance when it is called instead of capturing this, so it stays valid
    // after the session is destroyed.
    ProgressBridge::setForcePauseHandler([] {
        if (Instance) Instance->OnForcePause();
    });
    EventListeners::LevelLoaded();
    // A restart stays in the same world, so only a first attempt announces the theme.
    if (AttemptCount == 1) EventListeners::WorldThemeChanged(worldNo);
    GameController::setLowpassMusicFilter(false);
}

namespace {
/// A fade of a canvas group's alpha to `to` over `seconds` (game time).
Tween fadeGroup(const Ref<CanvasGroup>& group, float to, float seconds) {
    const Ref<CanvasGroup>& ref = group;
    return Tweens::To([ref] { return ref ? ref->alpha : 0.0f; }, [ref](float a) { if (ref) ref->alpha = a; }, to,
                      seconds)
        .setTarget(group.get());
}
}  // namespace

void LevelController::playLabelIntro() {
    // Tweens run on game time: they start moving only once the time scale is 1.
    // The level label rises this far (canvas units) into place while it fades in.
    constexpr float LABEL_RISE = 100.0f;
    if (HudLabel* label = txtLevel.get(); label && cgTxtLevel) {
        label->gameObject().setActive(true);
        const float y = label->anchoredY;
        // The authored height is kept in y as the tween's goal: a label placed at 300 starts at
        // 200 and ends at 300.
        label->anchoredY = y - LABEL_RISE;
        cgTxtLevel->alpha = 0.0f;
        Ref<HudLabel> ref(label);
        Ref<CanvasGroup> group = cgTxtLevel;
        fadeGroup(group, 1.0f, 1.0f).setEase(Ease::InOutBack);
        Tweens::To([ref] { return ref ? ref->anchoredY : 0.0f; }, [ref](float v) { if (ref) ref->anchoredY = v; }, y,
                   1.0f)
            .setEase(Ease::InOutBack)
            .setTarget(label)
            .onComplete([ref, group] {
                if (!ref) return;
                // The fade-out is chained to the end of the rise: one second in, one second held,
                // one second out. The label's object is switched off after about three seconds.
                fadeGroup(group, 0.0f, 1.0f).setDelay(1.0f).setEase(Ease::OutBack).onComplete([ref] {
                    if (ref) ref->gameObject().setActive(false);
                });
            });
    }
    if (HudLabel* label = txtAttempt.get(); label && cgTxtAttempt) {
        label->text = ProgressBridge::translate("Attempt") + ": " + std::to_string(AttemptCount);
        label->gameObject().setActive(true);
        cgTxtAttempt->alpha = 0.0f;
        Ref<HudLabel> ref(label);
        fadeGroup(cgTxtAttempt, 1.0f, 1.0f).setEase(Ease::InOutBack).setDelay(0.5f);
        // Both fades are created now and write the same alpha, so their delays keep them apart:
        // the first runs from 0.5 to 1.5 seconds, this one from 1.5 to 2.5.
        fadeGroup(cgTxtAttempt, 0.0f, 1.0f).setEase(Ease::InOutBack).setDelay(1.5f).onComplete([ref] {
            if (ref) ref->gameObject().setActive(false);
        });
    }
}

void LevelController::unlockTillNextLevel() {
    if (worldNo == 0) return;
    // The stored value is never lowered. On level 3 of 10 a stored 3 becomes 4, a stored 7 is left
    // alone, and on level 10 nothing is written.
    if (ProgressBridge::levelUnlockedInWorld(worldNo) > levelNo) return;
    if (levelNo < ProgressBridge::totalLevelsInWorld(worldNo))
        ProgressBridge::setLevelUnlockedInWorld(worldNo, levelNo + 1);
}

void LevelController::SceneTransionedInStarted() {
    if (!Instance) return;
    Time::setTimeScale(1.0f);
    if (PlayerController::Instance) PlayerController::Instance->setAsVisible();
}

// ---------------------------------------------------------------- every frame

void LevelController::update() {
    PlayerController* player = PlayerController::Instance;
    // The run timer stands still while the player is inactive or input is disabled. Timed
    // functions do not use it; they follow the game time since the session was created.
    if (player && player->isActive && !InputController::InputDisabled) {
        timeSinceStart += Time::deltaTime();
        if (txtTimer) txtTimer->text = ProgressBridge::runTimeText(timeSinceStart);
    }
    // The message follows the controls: a pad or key pressed after a death words it for them.
    if (uiTapToRestart && uiTapToRestart->activeSelf()) showRestartMessage();
    runDueTimedFunctions();
}

void LevelController::runDueTimedFunctions() {
    const float levelTime = Time::time() - levelStartedAt;
    // From the newest to the oldest; an entry added by a running action sits
    // above the index reached and waits for the next frame.
    for (int i = static_cast<int>(TimedFunctions.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(TimedFunctions.size())) continue;  // an action shrank the list
        // The comparison is strict: an entry for 2.0 waits for the first frame whose level time is
        // above 2.0.
        if (TimedFunctions[i].isCompleted() || !(TimedFunctions[i].getTime() < levelTime)) continue;
        // Take the entry out before running it: the action may append to the list.
        TimedFunction due = std::move(TimedFunctions[i]);
        // Erasing moves down only entries above i, which this pass has already visited, so no
        // entry is skipped. With A, B, C and C due, an entry D added by C lands at index 2 while
        // the loop goes on to 1.
        TimedFunctions.erase(TimedFunctions.begin() + i);
        due.execute();
    }
}

void LevelController::SetTimedFunction(std::function<void()> action, float time) {
    if (!action) {
        Log::warning("LevelController.SetTimedFunction: empty action refused");
        return;
    }
    // A NaN or positive infinity never compares below the level time, so such an entry would sit
    // in the list for the whole session. A time already past is accepted and runs at the next
    // check.
    if (!std::isfinite(time)) {
        Log::warning("LevelController.SetTimedFunction: time is not a finite number; refused");
        return;
    }
    TimedFunctions.emplace_back(time, std::move(action));
}

// ---------------------------------------------------------------- lights, death, end

void LevelController::PlayerActiveStateChanged(bool val) {
    if (!Instance) return;
    // Static lights are rebuilt when the player becomes active, or inactive through death or the
    // end point. Any other deactivation is ignored.
    if (!val && !PlayerController::IsDead && !PlayerController::EndPointReached) return;
    for (auto& light : Instance->lights2d)
        if (light && light->kind == LightKind::Static) light->rebuild();
}

void LevelController::PlayerDied() {
    if (!Instance) return;
    setActive(Instance->txtLevel, false);
    setActive(Instance->txtAttempt, false);
    Instance->showRestartMessage();
    setActive(Instance->uiTapToRestart, true);
    // AttemptCount still holds the attempt that just failed, so dying on attempt 7 waits 3 seconds
    // and dying on attempt 8 waits 2.
    RestartLevel(AttemptCount > 7 ? RESTART_DELAY_FROM_EIGHTH_ATTEMPT : RESTART_DELAY, false);
}

const char* LevelController::RestartMessageTerm() {
    return InputController::CurrentControlSchemeIsTouch ? TERM_TAP_TO_RESTART : TERM_PRESS_ANY_KEY;
}

void LevelController::showRestartMessage() {
    if (txtTapToRestart) txtTapToRestart->text = ProgressBridge::translate(RestartMessageTerm());
}

void LevelController::RestartLevel(float delay, bool resetAttempt) {
    if (!std::isfinite(delay) || delay < 0.0f) {
        Log::warning("LevelController.RestartLevel: bad delay; restarting at once");
        delay = 0.0f;
    }
    // The flag and the attempt reset are static and change even when no session exists to carry
    // out the restart.
    IsRestartedLevel = true;
    if (resetAttempt) AttemptCount = 0;
    if (!Instance) {
        Log::warning("LevelController.RestartLevel: no level session in this scene");
        return;
    }
    // Filed under a name so that a pending restart can be found and cancelled.
    Instance->invoke(RESTART_CALL, [] {
        if (Instance) Instance->_restartLevel();
    }, delay);
}

void LevelController::cancelInvokeRestart() {
    if (isInvoking(RESTART_CALL)) cancelInvoke(RESTART_CALL);
}

void LevelController::_restartLevel() {
    // A death may have a restart waiting when the reload button asks for another. Dropping the
    // pending one keeps the attempt from being counted twice.
    cancelInvokeRestart();
    AttemptCount += 1;
    ProgressBridge::reloadScene();
}

void LevelController::LevelCompleted() {
    if (!Instance) return;
    if (Instance->levelCompletedWindow) Instance->levelCompletedWindow->prepare();
    Instance->invoke(COMPLETED_WINDOW_CALL, [] {
        if (Instance) Instance->showLevelCompletedWindow();
    }, 1.0f);
}

void LevelController::showLevelCompletedWindow() {
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    // Only raises the stored progress to the level just finished; replaying an earlier level
    // leaves it unchanged.
    if (entry.worldNo > 0 && ProgressBridge::levelUnlockedInWorld(entry.worldNo) < entry.levelNo)
        ProgressBridge::setLevelUnlockedInWorld(entry.worldNo, entry.levelNo);
    if (levelCompletedWindow) {
        levelCompletedWindow->show();
    } else {
        Log::warning("LevelController: no level-completed window in this level");
    }
}

void LevelController::StartNextLevel(float delay) {
    IsRestartedLevel = false;
    AttemptCount = 1;
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    // Finishing level 4 of 10 with 4 stored writes 5; a stored 8 stays, and the last level has no
    // successor to unlock.
    if (entry.worldNo > 0 && ProgressBridge::levelUnlockedInWorld(entry.worldNo) < entry.levelNo + 1 &&
        entry.levelNo < ProgressBridge::totalLevelsInWorld(entry.worldNo))
        ProgressBridge::setLevelUnlockedInWorld(entry.worldNo, entry.levelNo + 1);
    ProgressBridge::delayedFunc([] { ProgressBridge::loadNextLevel(); }, delay);
}

void LevelController::StartingFresh() {
    IsRestartedLevel = false;
    AttemptCount = 1;
}

// Unlike StartingFresh, this leaves IsRestartedLevel as it is.
void LevelController::ResetAttemptCount() { AttemptCount = 1; }

// ---------------------------------------------------------------- pausing

void LevelController::PauseGame() {
    Time::setTimeScale(0.0f);
    // Disabling input also stops the run timer, which update advances only while input is enabled.
    InputController::InputDisabled = true;
}

void LevelController::UnPauseGame() {
    // The console's slow-down survives a pause: the game resumes at half speed while it is on.
    Time::setTimeScale(ConsoleWindow::SlowDownGame ? 0.5f : 1.0f);
    // The controls stay off under a tutorial window that is still up.
    InputController::InputDisabled = TutorialController::IsWindowOpen();
    if (Instance)
        ProgressBridge::reportPlaying(AttemptCount, Instance->worldNo, Instance->levelNo);
}

int LevelController::GetBulbButtonClickCount() { return ProgressBridge::getInt(BULB_CLICKED_KEY, 0); }

void LevelController::IncreaseBulbButtonClickCount() {
    ProgressBridge::setInt(BULB_CLICKED_KEY, GetBulbButtonClickCount() + 1);
}

void LevelController::ShowModalWindow(int sortOrder) {
    if (!Instance || !Instance->modalCanvas) return;
    // An order of 0 means no sorting override. Both values are stored before the canvas is
    // activated, so they are in place when it appears.
    Instance->modalCanvasOverrideSorting = sortOrder != 0;
    Instance->modalCanvasSortingOrder = sortOrder;
    Instance->modalCanvas->setActive(true);
}

void LevelController::HideModalWindow() {
    if (Instance && Instance->modalCanvas) Instance->modalCanvas->setActive(false);
}

void LevelController::OnForcePause() {
    if (Instance != this) return;
    if (!pauseWindow || pauseWindow->isVisible()) return;
    // After a death or at the end point a restart or the completed window is already due, and the
    // pause window would get in its way.
    if (PlayerController::IsDead || PlayerController::EndPointReached) return;
    pauseWindow->show();
}

void LevelController::onApplicationPause(bool paused) {
    if (paused) return;
    PlayerController* player = PlayerController::Instance;
    // Acts only on the return to the application, and only if play was running: a game that is
    // already paused keeps its window without a timer.
    if (Time::timeScale() != 0.0f && player && player->isActive && pauseWindow) pauseWindow->startUnpauseTimer(1.0f);
}

int LevelController::getCurrentWorldNo() const {
    if (!LevelSpecifics::Instance) return 0;
    // World types count from 0 and world numbers from 1; 0 is kept for a scene without
    // LevelSpecifics or with an unlisted type.
    switch (LevelSpecifics::Instance->worldType) {
        case World::First: return 1;
        case World::Second: return 2;
        case World::Third: return 3;
    }
    return 0;
}
