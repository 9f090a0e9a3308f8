/*
 * Shows the result of a finished level, plays the award step by step and leads on to the next
 * level, a restart or the menu. Build creates the window hidden; show pauses the game and has
 * updateInfo work out the award, report it and set the texts. Once the panel has come in,
 * runReveal queues timed steps that update plays on unscaled time, since the game is paused. The
 * buttons leave through afterOut, which closes the panel first and does its work when the closing
 * animation ends. prepare may run earlier to fit the texts ahead of time.
 */
#include "ui/LevelCompletedWindow.h"

#include <algorithm>

#include "level/CompletionAward.h"
#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelResult.h"
#include "level/LevelSpecifics.h"
#include "level/ProgressBridge.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/BestFitText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"
#include "shell/AnalyticsLog.h"
#include "shell/EventListeners.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"

namespace {
// Reveal timings, seconds of real time after the panel has come in.
constexpr float REVEAL_START = 0.5f;
// Each AFTER value is the wait between its own step and the next one, and counts only if that step
// is played.
constexpr float AFTER_BEST_TEXT = 1.0f;
constexpr float AFTER_MIDDLE_STAR = 0.5f;
constexpr float AFTER_LEFT_STAR = 0.4f;
constexpr float AFTER_RIGHT_STAR = 0.5f;
/// The missing star's time pops this long after the buttons have come.
constexpr float POP_AFTER_BUTTONS = 0.5f;
/// Without a new best the missing star's time pops at this time.
constexpr float POP_WITHOUT_BEST = REVEAL_START + AFTER_BEST_TEXT;
// The pop of a star time: up over 0.25 s, back over 0.5 s.
constexpr float POP_IN = 0.25f;
constexpr float POP_OUT = 0.5f;
/// The star that earns nothing stays on the field by level 25 of world 1: from there play is by touch only.
constexpr int JOYSTICK_OFF_WORLD = 1;
constexpr int JOYSTICK_OFF_LEVEL = 25;
/// Opening world 3 from world 2 also switches the joystick off.
constexpr int JOYSTICK_OFF_UNLOCK_FROM_WORLD = 2;
/// Alpha of the Next button while it cannot be pressed.
constexpr float INACTIVE_ALPHA = 0.5f;

// Layout, canvas units: the panel fits a 4:3 canvas (960 wide).
constexpr Vector2 PANEL_SIZE{880.0f, 640.0f};
constexpr float MIDDLE_STAR = 120.0f;
constexpr float SIDE_STAR = 96.0f;
constexpr float SIDE_STAR_X = 150.0f;
constexpr Vector2 BUTTON_SIZE{250.0f, 64.0f};
// Three buttons and two gaps take 3 * 250 + 2 * 20 = 790 units, which fits the button list's width
// of 840.
constexpr float BUTTON_GAP = 20.0f;

std::string worldLevel(int w, int l) { return std::to_string(w) + "-" + std::to_string(l); }

/// An element shown by the reveal: a holder that pops in from small.
AnimatedPanel* revealElement(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* go = UiKit::makeRect(parent, name, at, size);
    auto* panel = go->addComponent<AnimatedPanel>();
    panel->inAnimation = {0.35f, 0.0f, Ease::OutBack, true, 0.0f, true, {0.3f, 0.3f}, false, {}};
    return panel;
}

// Sets the starting state of a revealed element without playing its animation. An element that was
// not built is skipped.
void showInstantly(const Ref<AnimatedPanel>& e, bool on) {
    if (!e) return;
    if (on) e->show(true);
    else e->hide(true);
}
}  // namespace

// Works from its arguments alone and changes nothing in the window. The steps are not sorted by
// time, so the reader has to pick the earliest itself. For a new best with 0 stored and 3 received
// stars it gives the best text at 0.5, the stars at 1.5, 2.0 and 2.4 and the buttons at 2.9.
std::vector<LevelCompletedWindow::RevealStep> LevelCompletedWindow::RevealSchedule(bool newBest, int storedStars,
                                                                                   int receivedStar) {
    std::vector<RevealStep> steps;
    // Stars shown from the start: the middle from 1 stored star, the left from 2, the right at 3.
    const bool middleShown = storedStars >= 1, leftShown = storedStars >= 2, rightShown = storedStars >= 3;
    if (!newBest) {
        // Points to the next star still to be earned: 2 stored stars pop the third star's time, 0
        // or 1 the second's, and with all 3 there is nothing to pop.
        if (!(leftShown && rightShown))
            steps.push_back({POP_WITHOUT_BEST, leftShown ? Reveal::PopThirdStarTime : Reveal::PopSecondStarTime});
        return steps;
    }
    float d = REVEAL_START;
    steps.push_back({d, Reveal::BestText});
    d += AFTER_BEST_TEXT;
    // A star that was already stored is on screen from the start, so it gets no step and adds no
    // waiting time.
    if (!middleShown) {
        steps.push_back({d, Reveal::MiddleStar});
        d += AFTER_MIDDLE_STAR;
    }
    if (!leftShown && receivedStar > 1) {
        steps.push_back({d, Reveal::LeftStar});
        d += AFTER_LEFT_STAR;
    }
    if (!rightShown && receivedStar == 3) {
        steps.push_back({d, Reveal::RightStar});
        d += AFTER_RIGHT_STAR;
    }
    // The pop is due after the buttons although it is added before them. With 0 stored and 2
    // received stars the buttons come at 2.4 and the pop at 2.9.
    if (receivedStar == 2) steps.push_back({d + POP_AFTER_BUTTONS, Reveal::PopThirdStarTime});
    if (receivedStar == 1) steps.push_back({d + POP_AFTER_BUTTONS, Reveal::PopSecondStarTime});
    steps.push_back({d, Reveal::Buttons});
    return steps;
}

LevelCompletedWindow* LevelCompletedWindow::Build(GameObject* canvas) {
    // The window component sits on its own holder and not on the panel, so switching the panel's
    // object off below does not switch off the object that carries the window.
    GameObject* holder = GameObject::Create("Level Completed Window");
    holder->transform().setParent(&canvas->transform(), false);
    auto* w = holder->addComponent<LevelCompletedWindow>();
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Level Completed Panel", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    w->uiElmWindow = panel;
    w->txtLevel = UiKit::makeLabel(p, "Level", {0, -270}, {800, 56}, 42);

    // Each star: its outline always (what can be earned), the filled star revealed over it.
    struct Slot { Ref<AnimatedPanel>* element; const char* name; float x, y, size; };
    // Each slot points at the member to fill, so one loop can build all three stars and still
    // store each under its own name.
    const Slot slots[3] = {{&w->elemStarLeft, "Left Star", -SIDE_STAR_X, -160, SIDE_STAR},
                           {&w->elemStarMiddle, "Middle Star", 0, -175, MIDDLE_STAR},
                           {&w->elemStarRight, "Right Star", SIDE_STAR_X, -160, SIDE_STAR}};
    for (const Slot& s : slots) {
        // The outline is a child of the panel and not of the animated holder, so it stays in view
        // while the filled star is hidden.
        UiKit::makeStar(p, std::string(s.name) + " Outline", {s.x, s.y}, s.size, true);
        AnimatedPanel* e = revealElement(p, s.name, {s.x, s.y}, {s.size, s.size});
        UiKit::makeStar(&e->gameObject(), "Star", {}, s.size, false);
        *s.element = e;
    }
    w->txtTimeFor2ndStar = UiKit::makeLabel(p, "Time For 2nd Star", {-SIDE_STAR_X, -88}, {200, 32}, 22,
                                            TextAnchor::MiddleCenter, UiKit::INK_DIM);
    w->txtTimeFor3rdStar = UiKit::makeLabel(p, "Time For 3rd Star", {SIDE_STAR_X, -88}, {200, 32}, 22,
                                            TextAnchor::MiddleCenter, UiKit::INK_DIM);
    w->txtAttempt = UiKit::makeLabel(p, "Attempt", {0, -30}, {800, 36}, 26, TextAnchor::MiddleCenter, UiKit::INK_DIM);
    w->txtCurrent = UiKit::makeLabel(p, "Current", {0, 18}, {800, 40}, 32);
    AnimatedPanel* best = revealElement(p, "Best", {0, 70}, {800, 44});
    w->elemTextBest = best;
    w->txtBest = UiKit::makeLabel(&best->gameObject(), "Best Text", {}, {800, 44}, 32, TextAnchor::MiddleCenter,
                                  UiKit::ACCENT);

    AnimatedPanel* list = revealElement(p, "Button List", {0, 220}, {PANEL_SIZE.x - 40, BUTTON_SIZE.y + 20});
    // The button row grows only slightly as it comes in, instead of popping from small like the
    // stars.
    list->inAnimation.fromScale = {0.9f, 0.9f};
    w->elemButtonList = list;
    GameObject* l = &list->gameObject();
    const float step = BUTTON_SIZE.x + BUTTON_GAP;
    w->btnNext = UiKit::makeButton(l, "Next", UiTerms::text("Next"), {step, 0}, BUTTON_SIZE);
    w->btnRestart = UiKit::makeButton(l, "Restart", UiTerms::text("Restart"), {0, 0}, BUTTON_SIZE);
    w->btnQuit = UiKit::makeButton(l, "Quit", UiTerms::text("Quit"), {-step, 0}, BUTTON_SIZE);
    w->txtButtonNext = UiKit::buttonLabel(w->btnNext.get());
    // With a group of its own, Next can be dimmed and blocked without affecting Restart and Quit.
    w->cgNext = w->btnNext->gameObject().addComponent<CanvasGroup>();
    UiKit::chain({w->btnQuit.get(), w->btnRestart.get(), w->btnNext.get()}, true);
    p->setActive(false);

    // The listeners hold a Ref and test it, because the window may be gone by the time they are
    // called.
    Ref<LevelCompletedWindow> ref(w);
    w->btnNext->onClick.addListener([ref] {
        if (ref) ref->next();
    });
    w->btnRestart->onClick.addListener([ref] {
        if (ref) ref->restart();
    });
    w->btnQuit->onClick.addListener([ref] {
        if (ref) ref->quit();
    });
    for (Ref<AnimatedPanel>* e : {&w->elemTextBest, &w->elemStarLeft, &w->elemStarMiddle, &w->elemStarRight})
        (*e)->inAnimationsFinished.addListener([] { HapticVibration::TriggerLightImpact(); });
    // The reveal waits for the panel's own animation, so the step times count from the moment the
    // panel is in place.
    panel->inAnimationsFinished.addListener([ref] {
        if (ref) ref->runReveal();
    });
    list->inAnimationsFinished.addListener([ref] {
        if (!ref) return;
        // Undoes the lock that runReveal puts on the row for a new best. Without this the buttons
        // would stay dead after they appear.
        if (auto* g = ref->elemButtonList->getComponent<CanvasGroup>()) g->interactable = true;
        ref->setNextButtonAsActive(ref->nextButtonActive());
        WindowHelper::SetFocusOnButton(ref->nextActive_ ? ref->btnNext.get() : ref->btnRestart.get(), FOCUS_FRAMES);
    });
    return w;
}

bool LevelCompletedWindow::isVisible() const { return uiElmWindow && uiElmWindow->isVisible(); }

// The test for a visible panel matters beyond drawing: updateInfo gives the award and reports the
// completion, so a second pass would count the same run twice.
void LevelCompletedWindow::show() {
    AnimatedPanel* panel = uiElmWindow.get();
    if (!panel || panel->isVisible()) return;
    panel->transform().setAsLastSibling();
    panel->show();
    // The panel's elements start as authored (all shown) before the stored stars hide some.
    for (auto* e : {&elemStarLeft, &elemStarMiddle, &elemStarRight, &elemTextBest, &elemButtonList}) showInstantly(*e, true);
    // Must come after the elements were all shown, because it hides those that the reveal is to
    // bring in.
    updateInfo();
    GameController::setLowpassMusicFilter(true);
    LevelController::PauseGame();
    if (LevelController* level = LevelController::Instance)
        if (level->hudRect) level->hudRect->setActive(false);
    // Paired with HideModalWindow in hide.
    LevelController::ShowModalWindow(0);
    if (InputController::Instance) InputController::Instance->setJoystickVisibility(false);
}

// Fills the texts that depend only on the level and the run, not on the award, so both prepare and
// updateInfo can call it. World number 0 means the level is not in the catalogue and gets a fixed
// title. Without a LevelController or LevelSpecifics the times read as 0.
void LevelCompletedWindow::setRunTexts() {
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    if (txtLevel)
        txtLevel->text = entry.worldNo > 0
                             ? UiTerms::withParams("World Completed", {worldLevel(entry.worldNo, entry.levelNo)})
                             : "Test World Completed";
    const LevelController* level = LevelController::Instance;
    const float time = level ? level->timeSinceStart : 0.0f;
    if (txtAttempt) txtAttempt->text = UiTerms::text("Attempt") + ": " + std::to_string(LevelController::AttemptCount);
    if (txtCurrent) txtCurrent->text = UiTerms::text("Current") + ": " + Helper::GetFormattedTime(time, true);
    const LevelSpecifics* specifics = LevelSpecifics::Instance;
    const float second = specifics ? specifics->getSecondStarTime() : 0.0f;
    const float third = specifics ? specifics->getThirdStarTime() : 0.0f;
    if (txtTimeFor2ndStar) txtTimeFor2ndStar->text = Helper::GetFormattedTime(second, true);
    if (txtTimeFor3rdStar) txtTimeFor3rdStar->text = Helper::GetFormattedTime(third, true);
}

// Sets the texts and queues their labels for fitting, which update does one per frame, so the work
// is not all done in the frame the window opens. It gives no award and reports nothing, so it can
// run before the level is finished.
void LevelCompletedWindow::prepare() {
    setRunTexts();
    unfitted_.clear();
    for (Button* b : {btnQuit.get(), btnRestart.get(), btnNext.get()})
        if (Text* label = b ? UiKit::buttonLabel(b) : nullptr) unfitted_.emplace_back(label);
    for (Text* label :
         {txtCurrent.get(), txtAttempt.get(), txtTimeFor3rdStar.get(), txtTimeFor2ndStar.get(), txtLevel.get()})
        if (label) unfitted_.emplace_back(label);
}

// Collects the run's result in a fixed order: stored stars, award, next level, reports, then the
// unlocking of the next world. The members it sets are what runReveal, next and the button states
// work from later.
void LevelCompletedWindow::updateInfo() {
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    const bool catalogued = entry.worldNo > 0;
    currentWorld = entry.worldNo;
    currentLevel = entry.levelNo;
    setRunTexts();
    unfitted_.clear();  // fitted as the window comes in
    const LevelController* level = LevelController::Instance;
    const float time = level ? level->timeSinceStart : 0.0f;
    const int attempts = LevelController::AttemptCount;

    // Read before the award is made, so it holds the stars from earlier runs. The reveal needs
    // that old count to tell which stars are new, and the reports need it to recognise a first
    // completion.
    storedStars = catalogued ? SceneController::GetLevelCompletionStat(entry.buildIndex) : 0;
    showInstantly(elemStarMiddle, storedStars >= 1);
    showInstantly(elemStarLeft, storedStars >= 2);
    showInstantly(elemStarRight, storedStars >= 3);

    const LevelSpecifics* specifics = LevelSpecifics::Instance;
    const float second = specifics ? specifics->getSecondStarTime() : 0.0f;
    const float third = specifics ? specifics->getThirdStarTime() : 0.0f;
    const CompletionAward::Result award = CompletionAward::Award(entry.buildIndex, catalogued, time, second, third);
    setNewBestTime = award.setNewBestTime;
    receivedStar = award.receivedStar;
    // Only a new best is revealed in steps. Otherwise the best time and the buttons stay visible
    // from the start.
    if (setNewBestTime) {
        showInstantly(elemTextBest, false);
        showInstantly(elemButtonList, false);
    }
    if (txtBest) txtBest->text = UiTerms::text("Best") + ": " + Helper::GetFormattedTime(award.bestTime, true);

    // The next level is the next build index, which may already belong to the following world. A
    // world number of 0 means there is none.
    const ProgressBridge::Entry after = catalogued ? ProgressBridge::levelAt(entry.buildIndex + 1) : ProgressBridge::Entry{};
    nextWorld = after.worldNo;
    nextLevel = after.levelNo;
    // levelLoads is an optional check: when it is not set, a next level that exists counts as
    // loadable.
    const bool nextLoads = nextWorld != 0 && (!levelLoads || levelLoads(entry.buildIndex + 1));
    setNextButtonAsActive(nextLoads);
    if (txtButtonNext) txtButtonNext->text = UiTerms::text("Next");

    // A level outside the catalogue sends no analytics and reports no result.
    if (catalogued) {
        const std::string wl = worldLevel(currentWorld, currentLevel);
        AnalyticsLog::CustomEvent("Completed " + wl, {{"stars", receivedStar}, {"attempts", attempts}, {"time", time}});
        AnalyticsLog::WebHit("Completed", wl, "Stars", receivedStar);
        // No stored stars means this is the first completion. The joystick is switched off only
        // then, so replaying the level leaves the player's setting alone.
        if (storedStars == 0) {
            if (currentWorld == JOYSTICK_OFF_WORLD && currentLevel == JOYSTICK_OFF_LEVEL)
                SettingsWindow::SetJoystick(SettingsWindow::Value::Off);
            AnalyticsLog::CustomEvent("CompletedFT: " + wl, {{"stars", receivedStar}, {"attempts", attempts}});
            AnalyticsLog::WebHit("Completed First Time", wl, "Attempts", attempts);
        }
        // Statistics, achievements and the fan-out hear of the completion.
        LevelResult::Report(currentWorld, currentLevel, receivedStar, storedStars);
        // A first-try completion sends nothing here. Otherwise the value is the attempt count
        // itself, so finishing on the third attempt sends 3.
        if (attempts > 1) {
            AnalyticsLog::CustomEvent("Died " + wl, {{"attempts", attempts}});
            AnalyticsLog::CustomEvent("Died", {{"attempts", attempts}});
            AnalyticsLog::WebHit("Died", wl, "Attempt", attempts);
        }
    }
    // Comes after the result has been reported. The answer is kept in unlockedWorld and decides
    // whether the unlock is logged.
    unlockedWorld = SceneController::StartUnlockingNextWorld(currentWorld, currentLevel);
    if (unlockedWorld) {
        if (txtButtonNext) txtButtonNext->text = UiTerms::text("Next");
        AnalyticsLog::CustomEvent("UnlockedWorld", {{"world", currentWorld + 1}});
        AnalyticsLog::WebHit("Unlocked World", "World " + std::to_string(currentWorld + 1), "", -1);
    }
}

// Relies on the values updateInfo stored, so show must have run first. Any steps left from an
// earlier showing are replaced and the clock restarts at 0.
void LevelCompletedWindow::runReveal() {
    pending_ = RevealSchedule(setNewBestTime, storedStars, receivedStar);
    revealClock_ = 0.0f;
    revealing_ = true;
    // For a new best the buttons are still hidden, and the lock keeps them from being pressed
    // until their animation has finished.
    if (setNewBestTime)
        if (auto* g = elemButtonList->getComponent<CanvasGroup>()) g->interactable = false;
    // Restart takes the focus when Next is inactive, so pad and keys always start on a button that
    // works.
    WindowHelper::SetFocusOnButton(nextActive_ ? btnNext.get() : btnRestart.get(), FOCUS_FRAMES);
}

void LevelCompletedWindow::apply(Reveal what) {
    switch (what) {
        case Reveal::BestText: elemTextBest->show(); break;
        case Reveal::MiddleStar: elemStarMiddle->show(); break;
        case Reveal::LeftStar: elemStarLeft->show(); break;
        case Reveal::RightStar: elemStarRight->show(); break;
        case Reveal::Buttons: elemButtonList->show(); break;
        case Reveal::PopSecondStarTime:
        case Reveal::PopThirdStarTime: {
            // Pops come after the buttons, so the player may already have closed the window by
            // then.
            if (!isVisible()) break;  // closed meanwhile
            Text* label = (what == Reveal::PopSecondStarTime ? txtTimeFor2ndStar : txtTimeFor3rdStar).get();
            if (label) WindowHelper::PopTransform(&label->transform(), 0.0f, TIME_ANIMATION_SCALE, POP_IN, POP_OUT, 0.0f);
            break;
        }
    }
}

// Does two separate jobs: it fits one queued label per frame, even when no reveal is running, and
// then plays the reveal steps that are due.
void LevelCompletedWindow::update() {
    if (!unfitted_.empty()) {
        // Labels are taken from the back, so the one queued last is fitted first. One without a
        // BestFitText uses up its frame and nothing happens.
        const Ref<Text> label = unfitted_.back();
        unfitted_.pop_back();
        if (BestFitText* fit = label ? label->getComponent<BestFitText>() : nullptr) fit->fit();
    }
    if (!revealing_) return;
    // Unscaled time is needed because show has paused the game.
    revealClock_ += Time::unscaledDeltaTime();
    // Plays every step that is due, earliest first, so a long frame catches up without changing
    // the order. If the clock jumps from 0.4 to 1.6, the steps at 0.5 and 1.5 both run in this
    // frame.
    while (!pending_.empty()) {
        auto it = std::min_element(pending_.begin(), pending_.end(),
                                   [](const RevealStep& a, const RevealStep& b) { return a.at < b.at; });
        if (it->at > revealClock_) break;
        // Copied out first, because erasing the step makes the iterator invalid.
        const Reveal what = it->what;
        pending_.erase(it);
        apply(what);
    }
    if (pending_.empty()) revealing_ = false;
}

// Keeps the flag, the look and the navigation of Next in step. Change the state through this
// method only, since next and the focus choices trust nextActive_.
void LevelCompletedWindow::setNextButtonAsActive(bool active) {
    nextActive_ = active;
    if (cgNext) {
        cgNext->alpha = active ? 1.0f : INACTIVE_ALPHA;
        cgNext->interactable = active;
    }
    // Pad and keys skip a Next that cannot be pressed.
    UiKit::chain(active ? std::vector<Button*>{btnQuit.get(), btnRestart.get(), btnNext.get()}
                        : std::vector<Button*>{btnQuit.get(), btnRestart.get()}, true);
    // Leaving Next out of the chain does not clear the links it already has, so its own navigation
    // is switched off too.
    if (!active && btnNext) btnNext->navigation.mode = Navigation::Mode::None;
}

// Closes the panel and takes back the modal state and the music filter that show set, but leaves
// the game paused. Resuming is up to the work passed to afterOut. On a panel that is not visible
// it does nothing.
void LevelCompletedWindow::hide() {
    AnimatedPanel* panel = uiElmWindow.get();
    if (!panel || !panel->gameObject().activeSelf() || !panel->isVisible()) return;
    // Stops steps that are still waiting from playing on a closing panel.
    revealing_ = false;
    WindowHelper::SetFocusToNothing();
    LevelController::HideModalWindow();
    panel->hide();
    GameController::setLowpassMusicFilter(false);
}

// Old listeners are removed so that only the latest work runs. The new one has to be added before
// hide starts the animation whose end it waits for. The work runs only if the panel is visible,
// because hide otherwise returns at once.
void LevelCompletedWindow::afterOut(std::function<void()> work) {
    uiElmWindow->outAnimationsFinished.removeAllListeners();
    uiElmWindow->outAnimationsFinished.addListener([work] { work(); });
    hide();
}

void LevelCompletedWindow::quit() {
    if (!isVisible()) return;
    // The question may be answered after this window is gone, so its callbacks go through a Ref
    // instead of this.
    Ref<LevelCompletedWindow> ref(this);
    if (GameController::MainMenuInBuild) {
        // Back to the level select, where the new stars show.
        afterOut([] {
            // The game is resumed before the scene change, so the menu is not entered while still
            // paused.
            LevelController::UnPauseGame();
            // Set before the load, so the flag is already there when the main scene starts.
            GameController::ReturnToLevelSelect = true;
            SceneController::LoadScene("Main");
        });
        return;
    }
    // Without a main menu quitting leaves the game, so ask first.
    ConfirmWindow::ShowMsg(UiTerms::text("Quit Text"), "", UiTerms::text("Yes"), UiTerms::text("No"),
        [ref] {
            if (ref) ref->afterOut([] { Application::Quit(); });
        },
        [ref] {
            // Answering No leaves the window open and puts the focus back on the button that
            // opened the question.
            if (ref && ref->btnQuit) WindowHelper::SetFocusOnButton(ref->btnQuit.get(), FOCUS_FRAMES);
        });
}

void LevelCompletedWindow::restart() {
    // Ignores a press that arrives when the window is no longer visible.
    if (!isVisible()) return;
    afterOut([] {
        // A fresh attempt counter; the delayed restart runs on game time.
        LevelController::UnPauseGame();
        LevelController::RestartLevel(0.0f, true);
    });
}

// Takes one of two ways. If the next world was just opened and has to be entered separately, a
// message comes first and its button leads on; otherwise the next level starts straight away.
void LevelCompletedWindow::next() {
    if (!isVisible() || !nextActive_) return;
    if (SceneController::NextWorldRequiresPlaying(currentWorld, currentLevel)) {
        const int world = currentWorld + 1;
        if (currentWorld == JOYSTICK_OFF_UNLOCK_FROM_WORLD) SettingsWindow::SetJoystick(SettingsWindow::Value::Off);
        Ref<LevelCompletedWindow> ref(this);
        AlertWindow::ShowMsg(UiTerms::text("Next World Unlocked Full"),
                             UiTerms::withParams("World Number Unlocked", {std::to_string(world)}), "Okay", [ref, world] {
                                 // The message outlives this call, so the world number is captured
                                 // by value and the window is tested again before use.
                                 if (!ref) return;
                                 GameController::newWorldUnlockNumber = world;
                                 // The main menu opens the new world's grid; without it the world's first level comes next.
                                 const int first = SceneController::GetBuildIndex(world, 1);
                                 // The index of the new world's first level is looked up before
                                 // closing and captured, so the work no longer depends on the
                                 // window.
                                 ref->afterOut([first] {
                                     LevelController::UnPauseGame();
                                     if (GameController::MainMenuInBuild) {
                                         GameController::ReturnToLevelSelect = true;
                                         SceneController::LoadScene("Main");
                                     } else {
                                         SceneController::LoadSceneByIndex(first);
                                     }
                                 });
                             });
        return;
    }
    // Also blocks a second press: nextActive_ is now false, so another call returns at the top
    // while the panel is closing.
    setNextButtonAsActive(false);
    // With no next level the window stays open, leaving Restart and Quit as the ways out.
    if (nextWorld == 0) return;
    afterOut([] { LevelController::StartNextLevel(0.0f); });
}
