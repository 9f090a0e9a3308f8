/*
 * Takes the controls away at the start of a tutorial level and gives them back once the window has
 * been shown and closed, or turns out not to be needed. start() switches input and HUD off, the
 * player's activation leads to showTutorial(), and that prepares the window and shows it after a
 * short delay. animationEnded(), or the timeout in update(), brings the close button; close()
 * hides the window, and the listener on its out animation restores the controls. Each path that
 * gives up early must restore them too, or the player stays stuck.
 */
#include "level/TutorialController.h"

#include <algorithm>
#include <iterator>

#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "level/WindowHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"

namespace {
// These names identify the delayed calls; animationEnded() looks for the second one to see whether
// a pop is already pending.
const char* const SHOW_WINDOW_CALL = "_showTutorialWindow";
const char* const POP_CLOSE_CALL = "popCloseButtonHolder";
/// Seconds after the player becomes active before the window comes.
constexpr float SHOW_DELAY = 0.3f;
/// The close button waits for the player to read the direction: this many seconds per character, at most MAX.
constexpr float READ_SECONDS_PER_CHARACTER = 0.05f;
constexpr float MAX_READ_WAIT = 0.25f;
/// The close button's pop.
constexpr float POP_SCALE = 1.15f;
constexpr float POP_IN = 0.25f;
constexpr float POP_OUT = 0.5f;
constexpr int FOCUS_FRAMES = 4;
/// Only the first two attempts of a fresh start show the tutorial.
constexpr int LAST_ATTEMPT_SHOWN = 2;

// Types without a window never get their controls taken, so start() and showTutorial() both ask
// here first.
bool hasWindow(TutorialController::Type t) {
    using T = TutorialController::Type;
    return t == T::Move || t == T::Jump || t == T::WallJump;
}

void focus(Button* b) {
    if (!b) return;
    if (WindowHooks::SetFocusOnButton) WindowHooks::SetFocusOnButton(b, FOCUS_FRAMES);
}

void hud(bool on) {
    if (LevelController* level = LevelController::Instance)
        if (level->hudRect) level->hudRect->setActive(on);
}
}  // namespace

std::string TutorialController::TypeName(Type type) {
    // One name table for maps and keys alike.
    const auto i = static_cast<size_t>(type);
    // A value outside the table, even a negative one (huge once cast to size_t), gives "None"
    // instead of reading past the end.
    return i < std::size(TYPE_NAMES) ? TYPE_NAMES[i] : "None";
}

bool TutorialController::IsWindowOpen() { return Instance && Instance->open_; }

void TutorialController::awake() { Instance = this; }

void TutorialController::onDestroy() {
    // Another controller may have taken Instance in its awake() already; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void TutorialController::start() {
    type = LevelSpecifics::Instance ? LevelSpecifics::Instance->tutorialType : Type::None;
    if (PlayerController::Instance) initialPlayerPos = PlayerController::Instance->transform().position();
    Ref<TutorialController> ref(this);
    if (btnTutorialWindowClose)
        btnTutorialWindowClose->onClick.addListener([ref] {
            if (ref) ref->close();
        });
    // The flag is static and outlives a restart. A level entered anew clears it, a restart at
    // attempt 1 sets it, and a restart at attempt 2 keeps what was chosen before.
    if (!LevelController::IsRestartedLevel) HideTutorial = false;
    else if (LevelController::AttemptCount == 1) HideTutorial = true;  // a restart that reset the attempts
    if (!Enabled || Helper::IsAndroidTV()) return;
    if (hasWindow(type) && !HideTutorial && LevelController::AttemptCount <= LAST_ATTEMPT_SHOWN) {
        // Nothing can be done before the window is there.
        InputController::InputDisabled = true;
        hud(false);
    }
}

void TutorialController::PlayerActiveStateChanged(bool val) {
    if (val && Instance) Instance->showTutorial(false);
}

void TutorialController::OnFingerLifted() {}

void TutorialController::showTutorial(bool) {
    if (!hasWindow(type)) return;
    // Switched off since the level started (a replay took over): give the controls back.
    if (!Enabled || Helper::IsAndroidTV() || HideTutorial || LevelController::AttemptCount > LAST_ATTEMPT_SHOWN) {
        // start() may have switched both off, so they come back on here although no window was
        // shown.
        InputController::InputDisabled = false;
        hud(true);
        // From the second attempt on, a refusal lasts for further restarts of this level.
        if (LevelController::AttemptCount > 1) HideTutorial = true;
        return;
    }
    AnimatedPanel* window = tutorialWindow.get();
    if (!window) {
        // Without a window nothing would ever fire the listener that restores the controls.
        InputController::InputDisabled = false;
        hud(true);
        return;
    }
    const char* term = type == Type::WallJump ? "Wall Jump" : type == Type::Jump ? "Jump" : "Move";
    currentHolder = type == Type::WallJump ? wallJumpHolder : type == Type::Jump ? jumpHolder : moveHolder;
    if (txtTitle) txtTitle->text = Helper::Translate(term);
    if (txtDirection)
        txtDirection->text = type == Type::WallJump ? wallJumpDirection : type == Type::Jump ? jumpDirection : moveDirection;
    InputController::InputDisabled = true;
    // A scale of −1 in x mirrors the demonstration for left-handed controls.
    if (currentHolder && SettingsWindow::IsLeftHanded()) currentHolder->transform().setLocalScale({-1, 1, 1});

    Ref<TutorialController> ref(this);
    // Drops listeners from an earlier showing, which would otherwise run again beside the new
    // ones.
    window->inAnimationsFinished.removeAllListeners();
    window->outAnimationsFinished.removeAllListeners();
    // The demonstration is switched on only when the window is fully in, so none of it plays
    // unseen.
    window->inAnimationsFinished.addListener([ref] {
        if (ref && ref->currentHolder) ref->currentHolder->setActive(true);
    });
    window->outAnimationsFinished.addListener([ref] {
        if (!ref) return;
        // Cleared only after the out animation, so IsWindowOpen() stays true while the window
        // leaves.
        ref->open_ = false;
        // Still paused (the pause window over it): the pause's resume turns the controls on.
        if (Time::timeScale() > 0.0f) InputController::InputDisabled = false;
        hud(true);
    });
    for (auto* holder : {&moveHolder, &jumpHolder, &wallJumpHolder})
        if (*holder && !(*holder == currentHolder.get())) (*holder)->setActive(false);
    // Set before the window is on screen; close() and update() also test isVisible(), so neither
    // acts during the delay.
    open_ = true;
    openFor_ = 0.0f;

    const std::string key = std::string(SHOWN_KEY_PREFIX) + TypeName(type);
    // Read before the 1 is stored. For Jump the key is "thsb_Jump": the first showing reads 0 and
    // hides the close button, later ones read 1 and offer it at once.
    const bool seen = PlayerPrefsWrapper::GetInt(key, 0) == 1;
    PlayerPrefsWrapper::SetInt(key, 1);
    PlayerPrefsWrapper::Save();
    if (btnTutorialWindowClose) btnTutorialWindowClose->gameObject().setActive(seen);
    if (seen) focus(btnTutorialWindowClose.get());
    // Back works only while the close button is there, so it cannot skip a first demonstration.
    // close() removes this callback again.
    GameController::StackBackButtonCallback([ref] {
        if (ref && ref->btnTutorialWindowClose && ref->btnTutorialWindowClose->gameObject().activeSelf()) ref->close();
    }, &gameObject());
    invoke(SHOW_WINDOW_CALL, [ref] {
        if (ref) ref->_showTutorialWindow();
    }, SHOW_DELAY);
}

void TutorialController::_showTutorialWindow() {
    if (AnimatedPanel* window = tutorialWindow.get()) {
        window->transform().setAsLastSibling();
        window->show();
    }
    GameController::setLowpassMusicFilter(true);
}

void TutorialController::animationEnded() {
    Button* b = btnTutorialWindowClose.get();
    focus(b);
    // Reports can come more than once, from the play's end and from its disabling. One that finds
    // the button there or a pop pending only renews the focus.
    if (!b || b->gameObject().activeSelf() || isInvoking(POP_CLOSE_CALL)) return;
    // Three characters wait 0.15 s; from five on the limit of 0.25 s holds. The size is in bytes,
    // so a non-ASCII character counts as several in UTF-8. Without a text there is no wait.
    const std::size_t length = txtDirection ? txtDirection->text.size() : 0;
    Ref<TutorialController> ref(this);
    invoke(POP_CLOSE_CALL, [ref] {
        if (ref) ref->popCloseButtonHolder();
    }, std::min(static_cast<float>(length) * READ_SECONDS_PER_CHARACTER, MAX_READ_WAIT));
}

// Reached from the delayed call and from the timeout. The button is activated first, so it appears
// even when no pop hook is set.
void TutorialController::popCloseButtonHolder() {
    Button* b = btnTutorialWindowClose.get();
    if (!b) return;
    b->gameObject().setActive(true);
    if (tutorialWindowCloseButtonHolder && WindowHooks::PopTransform)
        WindowHooks::PopTransform(&tutorialWindowCloseButtonHolder->transform(), 0.0f, POP_SCALE, POP_IN, POP_OUT, 0.0f);
    focus(b);
}

void TutorialController::close() {
    if (!open_ || !tutorialWindow || !tutorialWindow->isVisible()) return;
    // The toggle is read at closing time, so ticking it has no effect until then.
    if (tglDontShow && tglDontShow->isOn()) HideTutorial = true;
    if (WindowHooks::SetFocusToNothing) WindowHooks::SetFocusToNothing();
    tutorialWindow->hide();
    GameController::setLowpassMusicFilter(false);
    GameController::RemoveBackButtonCallback();
}

void TutorialController::update() {
    if (!open_ || !tutorialWindow || !tutorialWindow->isVisible()) return;
    // A demonstration that never reports still lets the player go on.
    openFor_ += Time::unscaledDeltaTime();
    // Popping activates the button, which makes this test fail from the next frame on, so the
    // timeout fires once per showing.
    if (openFor_ >= CLOSE_TIMEOUT && btnTutorialWindowClose && !btnTutorialWindowClose->gameObject().activeSelf())
        popCloseButtonHolder();
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration tutorialControllerStatics("TutorialController", [] {
    // Static values survive a change of scene, so a reset has to put them back by hand.
    TutorialController::Enabled = true;
    TutorialController::HideTutorial = false;
    // The windows' layer sets these when it builds its canvas.
    WindowHooks::SetFocusOnButton = nullptr;
    WindowHooks::SetFocusToNothing = nullptr;
    WindowHooks::PopTransform = nullptr;
    WindowHooks::AddRemapperInputModule = nullptr;
});
}  // namespace
