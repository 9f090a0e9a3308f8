/*
 * Runs two small panels, one that pauses the game and one shown when a level is completed, both
 * driven by input polled in update(). The pause panel pairs its calls: show() pauses the game and
 * turns the low-pass music filter on, hide() undoes both. The completed panel's show() works out
 * the stars, hands the result to LevelResult, pauses the game and notes whether a next level
 * exists; next(), restart() and quit() then act on that state. They do nothing while the panel is
 * closed, and neither does hide(), so a stray call cannot unpause or restart the game.
 */
#include "level/SimpleLevelWindows.h"

#include <cmath>
#include <string>

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelResult.h"
#include "level/LevelSpecifics.h"
#include "level/ProgressBridge.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"
#include "shell/GameController.h"

void SimplePauseWindow::show() {
    // The press that closed the panel reaches the pause button later in the same frame.
    if (visible_ || Time::frameCount() == hiddenAtFrame_) return;
    visible_ = true;
    shownAtFrame_ = Time::frameCount();
    LevelController::PauseGame();
    GameController::setLowpassMusicFilter(true);
    if (label) {
        label->text = "Paused  -  Esc / P / Start: resume    R: restart";
        label->gameObject().setActive(true);
    }
}

void SimplePauseWindow::hide() {
    if (!visible_) return;
    visible_ = false;
    hiddenAtFrame_ = Time::frameCount();
    if (label) label->gameObject().setActive(false);
    GameController::setLowpassMusicFilter(false);
    LevelController::UnPauseGame();
}

// The countdown length is ignored and the game resumes at once.
void SimplePauseWindow::startUnpauseTimer(float) { hide(); }

void SimplePauseWindow::update() {
    if (!visible_ || Time::frameCount() == shownAtFrame_) return;  // not the press that opened it
    if (InputActions::getButtonDown("Options") || InputActions::getButtonDown("Back")) {
        hide();
    } else if (InputActions::getButtonDown("Restart")) {
        // Hide before restarting: this resumes game time, which the restart needs.
        hide();
        LevelController::RestartLevel(0.0f, false);
    }
}

void SimpleLevelCompletedWindow::show() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    const float time = level->timeSinceStart;
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    // Read before Record() below gets this run. Zero stands for no best time yet, so a first run,
    // or a run of an uncatalogued level, counts as a new best; merely equalling the best does not.
    float best = entry.worldNo > 0 ? SceneController::GetBestTimeForLevel(entry.buildIndex) : 0.0f;
    if (best == 0.0f || best > time) {
        best = time;
        setNewBestTime = true;
        // Without LevelSpecifics both limits are 0, so a run of normal length earns one star. With
        // limits of 4.5 and 6 seconds, 4.5 earns three stars, 5.2 earns two and 6.1 earns one.
        const LevelSpecifics* s = LevelSpecifics::Instance;
        const float third = s ? s->getThirdStarTime() : 0.0f;
        const float second = s ? s->getSecondStarTime() : 0.0f;
        receivedStar = (time <= third || Helper::ApproximatelyEqual(time, third, 0.0005f))     ? 3
                       : (time <= second || Helper::ApproximatelyEqual(time, second, 0.0005f)) ? 2
                                                                                              : 1;
    }
    // A catalogued level's result is stored and reported (a new best time or not).
    if (entry.worldNo > 0) LevelResult::Record(entry.buildIndex, entry.worldNo, entry.levelNo, time, receivedStar);
    // Next needs a catalogued level after this one whose scene really loads.
    const int nextIndex = entry.buildIndex + 1;
    // levelLoads is tested before it is called, as calling an empty std::function throws.
    nextAvailable_ = entry.worldNo > 0 && ProgressBridge::levelAt(nextIndex).worldNo > 0 && levelLoads &&
                     levelLoads(nextIndex);
    LevelController::PauseGame();
    visible_ = true;
    if (label) {
        std::string stars;
        // Two stars give "**.".
        for (int i = 0; i < 3; ++i) stars += i < receivedStar ? "*" : ".";
        label->text = "Level completed  " + Helper::GetFormattedTime(time, true) + "   " +
                      (setNewBestTime ? "stars " + stars : "best " + Helper::GetFormattedTime(best, true)) +
                      (nextAvailable_ ? "    Jump: next   R: again" : "    R / Jump: again") + "   Esc: quit";
        label->gameObject().setActive(true);
    }
}

// Leaves the game paused; the caller decides whether time runs again.
void SimpleLevelCompletedWindow::close() {
    visible_ = false;
    if (label) label->gameObject().setActive(false);
}

void SimpleLevelCompletedWindow::next() {
    if (!visible_) return;
    if (!nextAvailable_) {
        restart();
        return;
    }
    close();
    // Game time stays stopped until the next level has come in.
    LevelController::StartNextLevel(0.0f);
}

void SimpleLevelCompletedWindow::restart() {
    if (!visible_) return;
    close();
    // Play again with a fresh attempt counter; the delayed restart needs game time running.
    LevelController::UnPauseGame();
    LevelController::RestartLevel(0.0f, true);
}

void SimpleLevelCompletedWindow::quit() {
    if (!visible_) return;
    close();
    Application::Quit();
}

void SimpleLevelCompletedWindow::update() {
    if (!visible_) return;
    bool tapped = false;
    // A touch that began this frame counts as a tap. The tests below are exclusive, so a frame
    // with both Restart and Jump pressed only restarts.
    for (const Touch& t : Input::touches()) tapped = tapped || t.phase == TouchPhase::Began;
    if (InputActions::getButtonDown("Restart")) {
        restart();
    } else if (InputActions::getButtonDown("Jump") || tapped) {
        next();
    } else if (InputActions::getButtonDown("Back")) {
        quit();
    }
}
