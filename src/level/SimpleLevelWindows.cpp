#include "level/SimpleLevelWindows.h"

#include <cmath>
#include <string>

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/ProgressBridge.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"
#include "shell/GameController.h"

void SimplePauseWindow::show() {
    if (visible_) return;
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
    if (label) label->gameObject().setActive(false);
    GameController::setLowpassMusicFilter(false);
    LevelController::UnPauseGame();
}

void SimplePauseWindow::startUnpauseTimer(float) { hide(); }

void SimplePauseWindow::update() {
    if (!visible_ || Time::frameCount() == shownAtFrame_) return;  // not the press that opened it
    if (InputActions::getButtonDown("Options") || InputActions::getButtonDown("Back")) {
        hide();
    } else if (InputActions::getButtonDown("Restart")) {
        hide();
        LevelController::RestartLevel(0.0f, false);
    }
}

void SimpleLevelCompletedWindow::show() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    const float time = level->timeSinceStart;
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    float best = entry.worldNo > 0 ? SceneController::GetBestTimeForLevel(entry.buildIndex) : 0.0f;
    if (best == 0.0f || best > time) {
        best = time;
        setNewBestTime = true;
        const LevelSpecifics* s = LevelSpecifics::Instance;
        const float third = s ? s->getThirdStarTime() : 0.0f;
        const float second = s ? s->getSecondStarTime() : 0.0f;
        receivedStar = (time <= third || Helper::ApproximatelyEqual(time, third, 0.0005f))     ? 3
                       : (time <= second || Helper::ApproximatelyEqual(time, second, 0.0005f)) ? 2
                                                                                              : 1;
        if (entry.worldNo > 0) {
            SceneController::SetBestTimeForLevel(entry.buildIndex, best);
            SceneController::SetLevelCompletionStat(entry.buildIndex, receivedStar);
        }
    }
    LevelController::PauseGame();
    visible_ = true;
    if (label) {
        std::string stars;
        for (int i = 0; i < 3; ++i) stars += i < receivedStar ? "*" : ".";
        label->text = "Level completed  " + Helper::GetFormattedTime(time, true) + "   " +
                      (setNewBestTime ? "stars " + stars : "best " + Helper::GetFormattedTime(best, true)) +
                      "    R / Jump: play again";
        label->gameObject().setActive(true);
    }
}

void SimpleLevelCompletedWindow::update() {
    if (!visible_) return;
    bool tapped = false;
    for (const Touch& t : Input::touches()) tapped = tapped || t.phase == TouchPhase::Began;
    if (InputActions::getButtonDown("Restart") || InputActions::getButtonDown("Jump") || tapped) {
        visible_ = false;
        if (label) label->gameObject().setActive(false);
        // Play again with a fresh attempt counter; the delayed restart needs game time running.
        LevelController::UnPauseGame();
        LevelController::RestartLevel(0.0f, true);
    }
}
