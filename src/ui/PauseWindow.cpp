/*
 * Runs a level's pause: the panel, its buttons and the cue that leads back into play. show stops
 * the game, hides the heads-up display and stacks a back callback; hide closes the panel but
 * leaves the game stopped. What follows depends on the listener on outAnimationsFinished: the
 * usual one starts the cue, whose end lets the game run, while restart and quit put their own in
 * its place. isVisible_ is true from the end of the in-animation until hide and holds off presses
 * that come too early. update drives the cue on unscaled time.
 */
#include "ui/PauseWindow.h"

#include <cmath>
#include <filesystem>

#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "level/ProgressBridge.h"
#include "level/TutorialController.h"
#include "platform/core/Assets.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/InputActions.h"
#include "platform/input/TextInput.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/IconShape.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"
#include "shell/AnalyticsLog.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AchievementsWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/MenuWindow.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"

namespace {
// Layout, canvas units: the panel fits a 4:3 canvas (960 wide) and a 720-unit height with margins.
constexpr Vector2 PANEL_SIZE{880.0f, 640.0f};
constexpr float BIG_STAR = 84.0f;
constexpr float SMALL_STAR = 26.0f;
/// Left edge of the star-time lines; their star icons sit just left of it.
constexpr float STAR_INFO_X = 110.0f;
// Rows from the panel's centre (y down).
constexpr float TITLE_Y = -270.0f;
constexpr float STARS_Y = -170.0f;
constexpr float ATTEMPT_Y = -80.0f;
constexpr float INFO_Y = 10.0f;
constexpr float FIRST_ROW_Y = 170.0f;
// The rows are 78 units apart, which leaves 14 between buttons 64 high; the lower row ends at 280,
// 40 units inside the panel's edge at 320.
constexpr float SECOND_ROW_Y = 248.0f;
/// Three buttons a row: 3 × 260 + 2 × 16 = 812 of 880 units.
constexpr Vector2 BUTTON_SIZE{260.0f, 64.0f};
constexpr float BUTTON_GAP = 16.0f;
/// The bulb: a square button under Achievements, its pictogram inside.
constexpr float BULB_SIZE = 64.0f;
constexpr float BULB_ICON = 46.0f;
/// The bulb's pop on a press: scale, in and out seconds.
constexpr float BULB_POP_SCALE = 1.2f;
constexpr float BULB_POP_IN = 0.12f;
constexpr float BULB_POP_OUT = 0.25f;
constexpr float CUE_FONT = 140.0f;

/// The main menu's scene (the level layer does not see the menu's class).
constexpr const char* MenuController_SCENE = "Main";

/// A player who gives up after dying reports how many attempts it took.
void reportQuitAttempts(int world, int level) {
    // A first attempt or a test level reports nothing. For level 2-5 left at the third attempt the
    // events are "Died 2-5" and "Died", both with attempts 3, and a web hit for 2-5 with the value
    // 3.
    const int attempts = LevelController::AttemptCount;
    if (attempts < 2 || world <= 0) return;
    const std::string wl = std::to_string(world) + "-" + std::to_string(level);
    AnalyticsLog::CustomEvent("Died " + wl, {{"attempts", attempts}});
    AnalyticsLog::CustomEvent("Died", {{"attempts", attempts}});
    AnalyticsLog::WebHit("Died", wl, "Attempt", attempts);
}

void setShown(const Ref<StarShape>& s, bool on) {
    if (s) s->gameObject().setActive(on);
}
}  // namespace

PauseWindow* PauseWindow::Build(GameObject* canvas) {
    // The component sits on a holder of its own, because the panel's object is inactive while
    // closed or covered by the settings, and update must go on running after the panel has closed
    // to play the cue.
    GameObject* holder = GameObject::Create("Pause Window");
    holder->transform().setParent(&canvas->transform(), false);
    auto* w = holder->addComponent<PauseWindow>();
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Pause Panel", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    w->uiElmPause = panel;
    w->txtLevel = UiKit::makeLabel(p, "Level", {0, TITLE_Y}, {800, 56}, 42);
    w->txtAttempt = UiKit::makeLabel(p, "Attempt", {0, ATTEMPT_Y}, {800, 36}, 26, TextAnchor::MiddleCenter,
                                     UiKit::INK_DIM);
    // The stars earned so far: filled, or outlines for those still to earn.
    const float xs[3] = {-BIG_STAR * 1.2f, 0.0f, BIG_STAR * 1.2f};
    Ref<StarShape>* filled[3] = {&w->img1stStar, &w->img2ndStar, &w->img3rdStar};
    Ref<StarShape>* outlines[3] = {&w->img1stStarOutline, &w->img2ndStarOutline, &w->img3rdStarOutline};
    // The centres lie 100.8 units apart, so stars 84 wide leave 16.8 between them. A filled star
    // and its outline share one place, and updateInfo shows one of the two.
    for (int i = 0; i < 3; ++i) {
        *outlines[i] = UiKit::makeStar(p, "Star Outline " + std::to_string(i + 1), {xs[i], STARS_Y}, BIG_STAR, true);
        *filled[i] = UiKit::makeStar(p, "Star " + std::to_string(i + 1), {xs[i], STARS_Y}, BIG_STAR, false);
    }
    GameObject* picture = UiKit::makeRect(p, "Level Picture", {-300, STARS_Y}, {200, 112});
    w->imgLevel = picture->addComponent<Image>();
    w->imgLevel->preserveAspect = true;
    w->imgLevel->raycastTarget = false;
    picture->setActive(false);
    // Current and best on the left; the star times on the right, each line led by its stars.
    w->txtScore = UiKit::makeLabel(p, "Score", {-190, INFO_Y}, {380, 100}, 28, TextAnchor::MiddleCenter);
    w->txtStarInfo = UiKit::makeLabel(p, "Star Info", {STAR_INFO_X + 120, INFO_Y}, {240, 100}, 28, TextAnchor::MiddleLeft);
    // Two stars lead the second-star line, three the third-star line, right against the text.
    for (int line = 0; line < 2; ++line) {
        const int stars = line + 2;
        for (int i = 0; i < stars; ++i)
            UiKit::makeStar(p, "Star Time Icon",
                            {STAR_INFO_X - SMALL_STAR * (static_cast<float>(stars - i) - 0.5f), INFO_Y + (line - 0.5f) * 40},
                            SMALL_STAR, false);
    }
    const float step = BUTTON_SIZE.x + BUTTON_GAP;
    w->btnResume = UiKit::makeButton(p, "Resume", UiTerms::text("Resume"), {-step, FIRST_ROW_Y}, BUTTON_SIZE);
    w->btnRestart = UiKit::makeButton(p, "Restart", UiTerms::text("Restart"), {0, FIRST_ROW_Y}, BUTTON_SIZE);
    w->btnAchievements =
        UiKit::makeButton(p, "Achievements", UiTerms::text("Achievements"), {step, FIRST_ROW_Y}, BUTTON_SIZE);
    w->btnSettings = UiKit::makeButton(p, "Settings", UiTerms::text("Settings"), {-step, SECOND_ROW_Y}, BUTTON_SIZE);
    w->btnQuit = UiKit::makeButton(p, "Quit", UiTerms::text("Quit"), {0, SECOND_ROW_Y}, BUTTON_SIZE);
    w->btnBulb = UiKit::makeButton(p, "Bulb", "", {step, SECOND_ROW_Y}, {BULB_SIZE, BULB_SIZE});
    w->bulbButtonHolder = &w->btnBulb->gameObject();
    UiKit::makeIcon(&w->btnBulb->gameObject(), "Bulb Icon", {}, BULB_ICON, static_cast<int>(IconShape::Kind::Bulb),
                    UiKit::ACCENT);
    // Play on in the first row; leaving, settings and the hint in the second.
    UiKit::chain({w->btnResume.get(), w->btnRestart.get(), w->btnAchievements.get()}, true);
    UiKit::chain({w->btnSettings.get(), w->btnQuit.get(), w->btnBulb.get()}, true);
    // chain links the buttons within a row; these links join the rows, so down from Restart goes
    // to Quit and up from the bulb goes to Achievements.
    const std::pair<Button*, Button*> columns[] = {{w->btnResume.get(), w->btnSettings.get()},
                                                   {w->btnRestart.get(), w->btnQuit.get()},
                                                   {w->btnAchievements.get(), w->btnBulb.get()}};
    for (const auto& [top, bottom] : columns) {
        top->navigation.selectOnDown = Ref<Selectable>(bottom);
        bottom->navigation.selectOnUp = Ref<Selectable>(top);
    }
    p->setActive(false);

    // The cue hangs on the canvas rather than on the panel, since it plays after the panel has
    // gone.
    Text* cue = UiKit::makeLabel(canvas, "Unpause Timer", {0, 0}, {600, 200}, CUE_FONT);
    w->txtUnpauseTimer = cue;
    w->cgUnpauseTimer = cue->gameObject().addComponent<CanvasGroup>();
    cue->gameObject().setActive(false);

    Ref<PauseWindow> ref(w);
    w->btnResume->onClick.addListener([ref] {
        if (ref) ref->resume();
    });
    w->btnRestart->onClick.addListener([ref] {
        if (ref) ref->restart();
    });
    w->btnQuit->onClick.addListener([ref] {
        if (ref) ref->quit();
    });
    // Until the main menu has its own button, the achievements open from here.
    w->btnAchievements->onClick.addListener([ref] {
        if (ref && ref->isVisible_) AchievementsWindow::Open();
    });
    w->btnSettings->onClick.addListener([ref] {
        if (ref) ref->settings();
    });
    w->btnBulb->onClick.addListener([ref] {
        if (ref && ref->isVisible_) ref->bulb();
    });
    // Shown, or given back by the settings window: the button that opened those has the focus again.
    panel->inAnimationsFinished.addListener([ref] {
        if (!ref) return;
        // From here on the handlers that test isVisible_ respond; before this moment their press
        // would act on a panel still coming in.
        ref->isVisible_ = true;
        if (ref->btnLastSelected) WindowHelper::SetFocusOnButton(ref->btnLastSelected.get(), MenuWindow::FOCUS_FRAMES);
        else WindowHelper::SetFocusOnButton(ref->btnResume.get(), FOCUS_FRAMES);
    });
    w->bindResumeOnOut();
    return w;
}

// Binds the normal way out. restart and quit remove this listener, so a window closed through them
// gives no cue.
void PauseWindow::bindResumeOnOut() {
    Ref<PauseWindow> ref(this);
    uiElmPause->outAnimationsFinished.addListener([ref] {
        if (ref) ref->onOutFinished();
    });
}

void PauseWindow::show() {
    AnimatedPanel* panel = uiElmPause.get();
    // Open already, or opening, or the press that just closed it.
    if (!panel || panel->isVisible() || isResuming()) return;
    updateInfo();
    // Forgets the button of the last visit, so a fresh opening puts the focus on Resume. settings
    // sets it again, so a return from there goes to the Settings button instead.
    btnLastSelected = Ref<Button>();
    // The press that opened the window may still count as down in this frame; update compares the
    // frame number so that it does not close the window again at once.
    shownAtFrame_ = Time::frameCount();
    GameController::setLowpassMusicFilter(true);
    LevelController::PauseGame();
    LevelController::ShowModalWindow(0);
    panel->transform().setAsLastSibling();
    panel->show();
    if (txtUnpauseTimer) txtUnpauseTimer->gameObject().setActive(false);
    if (LevelController* level = LevelController::Instance)
        if (level->hudRect) level->hudRect->setActive(false);
    Ref<PauseWindow> ref(this);
    // Back while the window is still coming in does nothing.
    GameController::StackBackButtonCallback([ref] {
        if (ref && ref->isVisible_) ref->hide();
    }, &gameObject());
    ConsoleHelper::OnRichPresenceChange(RichPresenceType::InPauseScreen);
}

void PauseWindow::updateInfo() {
    const ProgressBridge::Entry entry = ProgressBridge::currentLevel();
    // A world number of 0 or less stands for a test level: the title reads "Test World", and no
    // picture, best time or stars are looked up for it.
    currentWorld = entry.worldNo;
    currentLevel = entry.levelNo;
    const std::string wl = std::to_string(currentWorld) + "-" + std::to_string(currentLevel);
    if (txtLevel) txtLevel->text = currentWorld > 0 ? UiTerms::text("World") + " " + wl : "Test World";
    if (txtAttempt) txtAttempt->text = UiTerms::text("Attempt") + ": " + std::to_string(LevelController::AttemptCount);
    if (imgLevel) {
        const std::string picture =
            currentWorld > 0 ? SceneController::GetScreenshotForLevelByBuildIndex(entry.buildIndex) : "";
        const bool present = !picture.empty() && std::filesystem::exists(Assets::path(picture));
        imgLevel->sprite = present ? picture : "";
        imgLevel->gameObject().setActive(present);
        if (present && SettingsWindow::IsLeftHanded()) {
            Vector3 s = imgLevel->transform().localScale();
            // fabs keeps the mirroring stable over repeated calls: a scale of 1 becomes -1 and
            // stays -1, where a plain sign change would turn it back at the next refresh.
            s.x = -std::fabs(s.x);
            imgLevel->transform().setLocalScale(s);
        }
    }
    const LevelSpecifics* specifics = LevelSpecifics::Instance;
    const float second = specifics ? specifics->getSecondStarTime() : 0.0f;
    const float third = specifics ? specifics->getThirdStarTime() : 0.0f;
    if (txtStarInfo)
        txtStarInfo->text = ": " + Helper::GetFormattedTime(second, true) + "\n: " + Helper::GetFormattedTime(third, true);
    const float now = LevelController::Instance ? LevelController::Instance->timeSinceStart : 0.0f;
    const float best = currentWorld > 0 ? SceneController::GetBestTimeForLevel(entry.buildIndex) : 0.0f;
    // A best time of exactly 0 means that none is stored, so dashes are shown instead of a time.
    if (txtScore)
        txtScore->text = UiTerms::text("Current") + ": " + Helper::GetFormattedTime(now, true) + "\n" +
                         UiTerms::text("Best") + ": " + (best == 0.0f ? "--:--:---" : Helper::GetFormattedTime(best, true));
    const int stars = currentWorld > 0 ? SceneController::GetLevelCompletionStat(entry.buildIndex) : 0;
    setShown(img1stStar, stars >= 1);
    setShown(img2ndStar, stars >= 2);
    setShown(img3rdStar, stars >= 3);
    setShown(img1stStarOutline, stars < 1);
    setShown(img2ndStarOutline, stars < 2);
    setShown(img3rdStarOutline, stars < 3);
}

void PauseWindow::hide() {
    AnimatedPanel* panel = uiElmPause.get();
    // A closed panel, or one covered by the settings, turns the call away, so the steps below run
    // once for each opening. This keeps RemoveBackButtonCallback paired with the callback stacked
    // in show.
    if (!panel || !panel->gameObject().activeSelf() || !panel->isVisible()) return;
    WindowHelper::SetFocusToNothing();
    LevelController::HideModalWindow();
    panel->hide();
    // Cleared at once, not when the out-animation ends, so a second press on the way out is
    // ignored by the handlers that test it.
    isVisible_ = false;
    GameController::setLowpassMusicFilter(false);
    if (InputController::Instance) InputController::Instance->updateJoystickVisibility();
    GameController::RemoveBackButtonCallback();
}

void PauseWindow::onOutFinished() {
    // The game is still stopped here and runs again when the cue ends. The heads-up display
    // returns now, so the player has it in view during the cue.
    startUnpauseTimer(RESUME_DELAY);
    if (LevelController* level = LevelController::Instance)
        if (level->hudRect) level->hudRect->setActive(true);
    WindowHelper::SetFocusToNothing();
}

void PauseWindow::resume() { hide(); }

void PauseWindow::restart() {
    if (!isVisible_) return;
    if (LevelController::Instance) LevelController::Instance->cancelInvokeRestart();
    uiElmPause->outAnimationsFinished.removeAllListeners();  // no "Go" cue: the level starts again
    hide();
    uiElmPause->outAnimationsFinished.addListener([] {
        // The restart is a delayed call on game time, which must run for it.
        LevelController::UnPauseGame();
        LevelController::RestartLevel(0.0f, false);
    });
}

void PauseWindow::quit() {
    if (!isVisible_) return;
    Ref<PauseWindow> ref(this);
    if (GameController::MainMenuInBuild) {
        // Back to the level select; nothing is lost, so nothing to ask.
        if (LevelController::Instance) LevelController::Instance->cancelInvokeRestart();
        uiElmPause->outAnimationsFinished.removeAllListeners();
        reportQuitAttempts(currentWorld, currentLevel);
        hide();
        uiElmPause->outAnimationsFinished.addListener([] {
            LevelController::UnPauseGame();
            // MenuController::start reads this flag and opens the level select straight away,
            // unless a newly unlocked world is to be shown first.
            GameController::ReturnToLevelSelect = true;
            SceneController::LoadScene(MenuController_SCENE);
        });
        return;
    }
    // Without a main menu quitting leaves the game, so ask first.
    ConfirmWindow::ShowMsg(UiTerms::text("Quit Text"), "", UiTerms::text("Yes"), UiTerms::text("No"),
        [ref] {
            if (!ref) return;
            if (LevelController::Instance) LevelController::Instance->cancelInvokeRestart();
            // Removed after Yes, not before asking, so that No leaves the window able to resume as
            // usual.
            ref->uiElmPause->outAnimationsFinished.removeAllListeners();
            const int world = ref->currentWorld, level = ref->currentLevel;
            ref->hide();
            // hide has just updated the joystick's visibility, so this has to come after it to
            // keep the joystick off.
            if (InputController::Instance) InputController::Instance->setJoystickVisibility(false);
            ref->uiElmPause->outAnimationsFinished.addListener([world, level] {
                reportQuitAttempts(world, level);
                Application::Quit();
            });
        },
        [ref] {
            if (ref && ref->btnQuit) WindowHelper::SetFocusOnButton(ref->btnQuit.get(), 4);
        });
}

MenuWindow* PauseWindow::ensureSettings() {
    // Built at the first request and reused after that; with no builder set the result is null and
    // settings does nothing.
    if (!settingsWindow && buildSettings) settingsWindow = buildSettings();
    return settingsWindow.get();
}

void PauseWindow::settings() {
    MenuWindow* window = ensureSettings();
    if (!isVisible_ || !window || window->isOpen() || !uiElmPause) return;
    // Remembered for the in-animation listener: when the settings have closed, MenuWindow shows
    // this panel again and the focus lands on Settings. isVisible_ stays true meanwhile, but hide
    // does nothing while the panel's object is inactive, so the Options button cannot close the
    // pause underneath.
    btnLastSelected = btnSettings;
    WindowHelper::SetFocusToNothing();
    // Handed over: hidden now, shown again (and refocused) when the settings have closed.
    window->addObjectThatNeedClosing(&uiElmPause->gameObject());
    window->show();
}

void PauseWindow::bulb() {
    LevelController::ShowModalWindow(0);
    if (bulbButtonHolder)
        WindowHelper::PopTransform(&bulbButtonHolder->transform(), 0.0f, BULB_POP_SCALE, BULB_POP_IN, BULB_POP_OUT, 0.0f);
    // One count per press (the press used to be counted twice, before and after the report).
    LevelController::IncreaseBulbButtonClickCount();
    if (LevelController* level = LevelController::Instance)
        if (level->bulbButtonHolder) level->bulbButtonHolder->setActive(false);
    for (const Ref<Button>* b : {&btnQuit, &btnResume, &btnRestart, &btnAchievements, &btnSettings})
        if (*b) (*b)->setInteractable(true);
    // The count was raised above, so a count of 1 sends nothing, and from 2 on each press in a
    // numbered world reports the hint with its level and attempts.
    if (LevelController::GetBulbButtonClickCount() >= 2 && currentWorld > 0) {
        const std::string wl = std::to_string(currentWorld) + "-" + std::to_string(currentLevel);
        const int attempts = LevelController::AttemptCount;
        AnalyticsLog::CustomEvent("Hint", {{"level", wl}, {"attempts", attempts}});
        AnalyticsLog::WebHit("Hint", wl, "Attempt", attempts);
    }
}

void PauseWindow::OnLanguageChanged(const std::string&) {
    LevelController* level = LevelController::Instance;
    // The window is reached through the level session; without a level, or with another kind of
    // window there, nothing happens. The bulb has no text and so is not re-labelled.
    if (auto* w = level ? dynamic_cast<PauseWindow*>(level->pauseWindowLandscape.get()) : nullptr) {
        w->updateInfo();
        if (Text* t = UiKit::buttonLabel(w->btnResume.get())) t->text = UiTerms::text("Resume");
        if (Text* t = UiKit::buttonLabel(w->btnRestart.get())) t->text = UiTerms::text("Restart");
        if (Text* t = UiKit::buttonLabel(w->btnQuit.get())) t->text = UiTerms::text("Quit");
        if (Text* t = UiKit::buttonLabel(w->btnAchievements.get())) t->text = UiTerms::text("Achievements");
        if (Text* t = UiKit::buttonLabel(w->btnSettings.get())) t->text = UiTerms::text("Settings");
    }
}

void PauseWindow::startUnpauseTimer(float delay) {
    // With the player dead or the end reached there is no play to get ready for, so the game runs
    // at once without a cue.
    if (PlayerController::IsDead || PlayerController::EndPointReached) {
        LevelController::UnPauseGame();
        return;
    }
    // The number to count down from: 0 goes straight to "Go", while 3 would show 3, 2, 1 and then
    // "Go".
    unPauseTimer = 0;
    if (LevelController* level = LevelController::Instance) {
        if (level->txtLevel) level->txtLevel->gameObject().setActive(false);
        if (level->txtAttempt) level->txtAttempt->gameObject().setActive(false);
    }
    LevelController::PauseGame();
    // Controls can be held while the cue plays, unless a tutorial window is still up.
    InputController::InputDisabled = TutorialController::IsWindowOpen();
    cuePhase_ = CuePhase::Waiting;
    // An infinite delay would never run out, so a delay that is not finite, or is below zero,
    // becomes 0 and the cue starts at the next update.
    cueWait_ = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    cueClock_ = 0.0f;
}

void PauseWindow::playCueFrame(float t) {
    Text* label = txtUnpauseTimer.get();
    CanvasGroup* group = cgUnpauseTimer.get();
    if (!label || !group) return;
    const float hideAt = CUE_SCALE_TIME + CUE_HOLD;
    // OutBack rises past 1 before it settles, so alpha is clamped further down. In the fade-out
    // the same overshoot would take it below 0.
    float alpha = Evaluate(Ease::OutBack, Mathf::Clamp01(t / CUE_FADE_IN));
    if (t > hideAt) alpha = 1.0f - Evaluate(Ease::OutBack, Mathf::Clamp01((t - hideAt) / CUE_FADE_OUT));
    group->alpha = Mathf::Clamp01(alpha);
    const float k = Evaluate(Ease::OutSine, Mathf::Clamp01(t / CUE_SCALE_TIME));
    const float s = Mathf::LerpUnclamped(CUE_START_SCALE, 1.0f, k);
    label->transform().setLocalScale({s, s, 1.0f});
}

void PauseWindow::finishCue() {
    // Starting from 2, the first call shows 1, the second shows "Go" and the third, finding 0,
    // ends the cue and lets the game run. The phase stays Playing in between, so setting the clock
    // back replays the animation for each text.
    if (unPauseTimer != 0) {
        // A count-down: show the next number.
        --unPauseTimer;
        cueClock_ = 0.0f;
        if (txtUnpauseTimer)
            txtUnpauseTimer->text = unPauseTimer != 0 ? std::to_string(unPauseTimer) : UiTerms::text("Go");
        return;
    }
    --unPauseTimer;
    cuePhase_ = CuePhase::None;
    if (txtUnpauseTimer) txtUnpauseTimer->gameObject().setActive(false);
    LevelController::UnPauseGame();
}

void PauseWindow::update() {
    // P or Start closes the window as they opened it (Esc and B go through back).
    // Not while a window over it (achievements, the console) has the keys.
    if (isVisible_ && Time::frameCount() != shownAtFrame_ && InputActions::getButtonDown("Options") &&
        !InputActions::getButtonDown("Back") && !AchievementsWindow::IsOpen() && !TextInput::active())
        hide();
    if (cuePhase_ == CuePhase::None) return;
    // Game time stands still while the cue plays, so a scaled delta would never move its clock on.
    const float dt = Time::unscaledDeltaTime();
    if (cuePhase_ == CuePhase::Waiting) {
        cueWait_ -= dt;
        if (cueWait_ > 0.0f) return;
        cuePhase_ = CuePhase::Playing;
        cueClock_ = 0.0f;
        if (Text* label = txtUnpauseTimer.get()) {
            label->text = unPauseTimer != 0 ? std::to_string(unPauseTimer) : UiTerms::text("Go");
            label->gameObject().setActive(true);
        }
        // Sets scale and alpha for the first moment right away, so the label is not seen for a
        // frame with the values the last cue left.
        playCueFrame(0.0f);
        return;
    }
    cueClock_ += dt;
    if (cueClock_ >= CUE_SCALE_TIME + CUE_HOLD + CUE_FADE_OUT) {
        finishCue();
        return;
    }
    playCueFrame(cueClock_);
}
