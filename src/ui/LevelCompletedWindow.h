#pragma once
// The window a finished run opens: it judges the run (a new best time and its
// stars), stores it, opens the next world when this level is its gate, reports
// the completion, and reveals the new best and the stars one after another
// before offering Next, Restart and Quit. Back does nothing here: the player
// leaves through one of the three buttons.
#include <functional>
#include <string>
#include <vector>

#include "level/HudElements.h"
#include "platform/core/Object.h"

class AnimatedPanel;
class Button;
class CanvasGroup;
class GameObject;
class StarShape;
class Text;

class LevelCompletedWindow : public LevelCompletedWindowBase {
public:
    /// Scale of the star-time pop.
    static constexpr float TIME_ANIMATION_SCALE = 1.25f;
    /// Frames after an animation before Next is focused again.
    static constexpr int FOCUS_FRAMES = 4;

    /// One step of the reveal, at seconds of real time after the panel came in.
    enum class Reveal { BestText, MiddleStar, LeftStar, RightStar, PopSecondStarTime, PopThirdStarTime, Buttons };
    struct RevealStep {
        float at = 0.0f;
        Reveal what = Reveal::BestText;
        bool operator==(const RevealStep&) const = default;
    };
    /// The reveal for a run: newBest, the stars stored before it (which stars
    /// show already) and the stars it earned.
    static std::vector<RevealStep> RevealSchedule(bool setNewBestTime, int storedStars, int receivedStar);

    Ref<AnimatedPanel> uiElmWindow;
    Ref<Button> btnNext, btnRestart, btnQuit;
    Ref<CanvasGroup> cgNext;
    Ref<AnimatedPanel> elemStarMiddle, elemStarLeft, elemStarRight, elemTextBest, elemButtonList;
    Ref<Text> txtTimeFor2ndStar, txtTimeFor3rdStar, txtLevel, txtAttempt, txtCurrent, txtBest, txtButtonNext;

    /// Whether a build index holds a level that loads (missing: every catalogued level does).
    std::function<bool(int buildIndex)> levelLoads;

    int currentWorld = 0, currentLevel = 0, nextWorld = 0, nextLevel = 0;
    bool setNewBestTime = false;
    int receivedStar = 0;
    /// Stars stored before this run.
    int storedStars = 0;
    /// A world was opened by this completion.
    bool unlockedWorld = false;

    static LevelCompletedWindow* Build(GameObject* canvas);

    void show() override;
    /// Sets the run's texts and fits one label a frame until the window shows.
    void prepare() override;
    void hide();
    bool isVisible() const;
    void updateInfo();
    void next();
    void restart();
    void quit();
    void setNextButtonAsActive(bool active);
    bool nextButtonActive() const { return nextActive_; }

    void update() override;

private:
    /// The texts known from the moment the level is completed: the title, the
    /// attempt, the run's time and the star times.
    void setRunTexts();
    void runReveal();
    void apply(Reveal what);
    void afterOut(std::function<void()> work);

    bool nextActive_ = true;
    bool revealing_ = false;
    float revealClock_ = 0.0f;
    std::vector<RevealStep> pending_;
    std::vector<Ref<Text>> unfitted_;  ///< labels prepare() has yet to fit, the next one last
};
