#pragma once
// The level session: one per level scene. It counts attempts, runs the level
// timer and the level's timed functions, restarts the level after a death and
// opens the level-completed window at the end point.
//
// Creation order in a level scene: LevelSpecifics, the camera and the player
// before this component (its awake resets the player); this component before
// the level objects that register timed functions (its awake clears the list).
#include <functional>
#include <string>
#include <vector>

#include "level/HudElements.h"
#include "level/TimedFunction.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Canvas;
class CanvasGroup;
class GameObject;
class Light2D;

class LevelController : public Component {
public:
    enum class World { First = 0, Second = 1, Third = 2 };
    /// Member names in value order, as level maps write them.
    static constexpr const char* WORLD_NAMES[] = {"First", "Second", "Third"};

    // Program-wide state (survives scene reloads).
    /// Number of the current attempt at this level: 1 on a fresh start.
    static int AttemptCount;
    /// The current load of the level is a restart.
    static bool IsRestartedLevel;
    static std::vector<TimedFunction> TimedFunctions;
    /// The level session of the current scene, or null.
    static LevelController* Instance;
    /// Physics layer numbers, looked up by name when a level session is created.
    static int LAYER_ENVIRONMENT;
    static int LAYER_BOUNCING_PAD;
    static int LAYER_PLAYER;
    static int LAYER_OBSTACLE;
    static int LAYER_DEADZONE;
    static int LAYER_LASER;
    static int LAYER_ENDPOINT;
    /// Rank of the sorting layer "Over Player".
    static int SORTING_LAYER_OVER_PLAYER;

    /// Seconds before a death restarts the level by itself (from the eighth attempt: 2).
    static constexpr float RESTART_DELAY = 3.0f;
    static constexpr float RESTART_DELAY_FROM_EIGHTH_ATTEMPT = 2.0f;
    /// Width-or-height match of the level canvas on a touch screen under 3 inches
    /// tall: the layout leans on the width a little so buttons keep a finger's size.
    static constexpr float SMALL_SCREEN_CANVAS_MATCH = 0.75f;

    // Terms of the restart message, by the controls in use.
    static constexpr const char* TERM_TAP_TO_RESTART = "Tap To Restart";
    static constexpr const char* TERM_PRESS_ANY_KEY = "Press Any Key";
    /// The restart message's term for the control scheme in use.
    static const char* RestartMessageTerm();

    // Settings (scene data). Any of them may be missing: the session then skips that piece.
    Ref<GameObject> poolPuffParticle;
    Ref<GameObject> poolSparkParticle;
    Ref<GameObject> poolHitParticle;
    Ref<HudLabel> txtLevel;
    Ref<HudLabel> txtAttempt;
    Ref<HudLabel> txtTimer;
    Ref<GameObject> hudRect;
    /// The level's interface canvas; it is given the level camera at creation.
    Ref<Canvas> canvas;
    Ref<GameObject> modalCanvas;
    int modalCanvasSortingOrder = 0;   ///< sorting override of the modal canvas
    bool modalCanvasOverrideSorting = false;
    unsigned laserHitLayerMask = 0;    ///< layers that stop a laser beam or a tracking line
    unsigned playerSeenLayerMask = 0;  ///< layers a turret's sight ray tests
    Ref<HudButton> btnPause;
    Ref<HudButton> btnPauseExtended;
    Ref<HudButton> btnReload;
    Ref<HudButton> btnReloadExtended;
    Ref<PauseWindowBase> pauseWindowLandscape;
    Ref<GameObject> btnTutorial;
    Ref<GameObject> bulbButtonHolder;
    Ref<GameObject> uiTapToRestart;
    Ref<HudLabel> txtTapToRestart;
    Ref<LevelCompletedWindowBase> levelCompletedWindow;

    // Per-run state.
    std::vector<Ref<Light2D>> lights2d;
    Ref<PauseWindowBase> pauseWindow;
    int worldNo = 0;  ///< 0 when the scene is not a catalogued level
    int levelNo = 0;
    /// Run time shown by the timer and used for stars and best times (seconds).
    float timeSinceStart = 0.0f;
    /// Game time at which the session was created (seconds).
    float levelStartedAt = 0.0f;
    /// Canvas groups of txtLevel and txtAttempt: the intro fades them.
    Ref<CanvasGroup> cgTxtLevel;
    Ref<CanvasGroup> cgTxtAttempt;

    // Static operations.
    static void RestartLevel(float delay, bool resetAttempt);
    static void StartNextLevel(float delay);
    static void StartingFresh();
    static void ResetAttemptCount();
    static void PauseGame();
    static void UnPauseGame();
    static void ShowModalWindow(int sortOrder);
    /// Presses of the pause window's hint bulb, stored under "bulb_clicked".
    static int GetBulbButtonClickCount();
    static void IncreaseBulbButtonClickCount();
    static void HideModalWindow();
    /// Runs action once when the level time passes time (seconds).
    static void SetTimedFunction(std::function<void()> action, float time);

    // Event fan-out receivers.
    static void PlayerActiveStateChanged(bool val);
    static void PlayerDied();
    static void LevelCompleted();
    static void SceneTransionedInStarted();

    // Instance operations.
    void reset(bool reload);
    void unlockTillNextLevel();
    void _restartLevel();
    void cancelInvokeRestart();
    void showLevelCompletedWindow();
    void OnForcePause();
    int getCurrentWorldNo() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    /// The level's timer and timed functions run before the objects that read them.
    int executionOrder() const override { return -50; }

private:
    void bindButtons();
    void showRestartMessage();
    void playLabelIntro();
    void runDueTimedFunctions();
};
