#pragma once
// The pause window: freezes the level and shows where the player stands (the
// level, the attempt, the current and best time, the times for the second and
// third star, the stars earned, the level's picture) with Resume, Restart,
// Quit, Settings (the settings window opens over it and gives it back),
// Achievements and the hint bulb. Resuming plays a "Go" cue once the window has gone; game time runs
// again 1.2 s after the cue starts, while the controls can already be held.
#include <functional>
#include <string>

#include "level/HudElements.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class CanvasGroup;
class GameObject;
class IconShape;
class Image;
class MenuWindow;
class StarShape;
class Text;

class PauseWindow : public PauseWindowBase {
public:
    // The "Go" cue, seconds of real time from its start.
    static constexpr float CUE_FADE_IN = 0.2f;
    static constexpr float CUE_SCALE_TIME = 0.3f;
    static constexpr float CUE_HOLD = 0.5f;
    static constexpr float CUE_FADE_OUT = 0.4f;
    /// The cue's label starts this much larger and shrinks to its size.
    static constexpr float CUE_START_SCALE = 1.5f;
    /// Real seconds between the window's closing and the cue.
    static constexpr float RESUME_DELAY = 0.5f;
    /// Frames after the in-animation before Resume is focused again.
    static constexpr int FOCUS_FRAMES = 3;

    Ref<AnimatedPanel> uiElmPause;
    Ref<Button> btnResume, btnRestart, btnQuit, btnAchievements, btnSettings, btnBulb;
    /// The bulb's own rectangle (it pops on each press).
    Ref<GameObject> bulbButtonHolder;
    /// The level's settings window; Settings opens it over this one.
    Ref<MenuWindow> settingsWindow;
    /// Builds the settings window the first time it is wanted (a level starts faster without it).
    std::function<MenuWindow*()> buildSettings;
    /// The settings window, built now if it was not yet; null without a builder.
    MenuWindow* ensureSettings();
    Ref<Text> txtLevel, txtAttempt, txtStarInfo, txtScore;
    Ref<Image> imgLevel;
    Ref<StarShape> img1stStar, img2ndStar, img3rdStar;
    Ref<StarShape> img1stStarOutline, img2ndStarOutline, img3rdStarOutline;
    Ref<Text> txtUnpauseTimer;
    Ref<CanvasGroup> cgUnpauseTimer;

    /// Builds the window and the cue under a canvas object.
    static PauseWindow* Build(GameObject* canvas);

    void show() override;
    void hide();
    bool isVisible() const override { return isVisible_; }
    void startUnpauseTimer(float delay) override;
    /// The cue is playing or waiting to (game time still frozen).
    bool isResuming() const { return cuePhase_ != CuePhase::None; }

    void resume();
    void restart();
    void quit();
    /// Opens the settings over this window, which comes back (Settings focused) when they close.
    void settings();
    /// The hint bulb's press: counted once per press; from the second press on a "Hint" is reported.
    void bulb();
    void updateInfo();
    /// Event fan-out receiver: refreshes the texts of the level's pause window.
    static void OnLanguageChanged(const std::string& language);

    void update() override;

    int currentWorld = 0;
    int currentLevel = 0;

private:
    enum class CuePhase { None, Waiting, Playing };
    void onOutFinished();
    void playCueFrame(float t);
    void finishCue();
    void bindResumeOnOut();

    bool isVisible_ = false;
    /// Focused when the window comes back from the settings; none after each show.
    Ref<Button> btnLastSelected;
    int unPauseTimer = 0;
    CuePhase cuePhase_ = CuePhase::None;
    float cueClock_ = 0.0f;
    float cueWait_ = 0.0f;
    long long shownAtFrame_ = -1;
};
