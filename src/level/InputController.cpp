/*
 * Each frame, earlyUpdate settles which control scheme is in use, lets checkTouch or checkKeyboard
 * write the command in screen terms to _OriginalInputValue, and copies that to InputValue,
 * mirrored for left-handed play. The physics step then clears the jump request, and a held button
 * raises it again on the next frame. Between frames the jump, landing and wall events set
 * jumpUsed, which silences a held press until it is released, and the lock methods overwrite the
 * horizontal command. The commands are static and outlive an instance, so awake and start reset
 * the ones a new attempt must not inherit.
 */
#include "level/InputController.h"

#include <cmath>

#include "level/CrossPlatformInputManager.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "level/ProgressBridge.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "shell/ConsoleWindow.h"
#include "shell/EventListeners.h"
#include "shell/SettingsWindow.h"

Vector2 InputController::InputValue;
Vector2 InputController::_OriginalInputValue;
Vector2 InputController::_RawInputValue;
bool InputController::IsMoveButtonPressed = false;
float InputController::MoveButtonStarted = 0.0f;
bool InputController::IsJumpButtonPressed = false;
float InputController::JumpButtonStarted = 0.0f;
bool InputController::CurrentControlSchemeIsTouch = true;
bool InputController::InputDisabled = false;
InputController* InputController::Instance = nullptr;
float InputController::keyboardLockHeld = 0.0f;
float InputController::keyboardLockReadsAs = 0.0f;
float InputController::lastKeyboardX = 0.0f;

namespace {
/// Below this flick speed (inches per second) a running finger keeps full input.
constexpr float FULL_SPEED_HOLD_MAX_FLICK = 1.2f;
/// Flick speed (inches per second) that counts as a thumb sliding off the left edge.
constexpr float EDGE_SLIDE_FLICK = 0.7894737f;
constexpr float JOYSTICK_HELD_ALPHA = 0.8f;
constexpr float JOYSTICK_FADE_TIME = 0.25f;

bool isFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void InputController::ResetStatics() {
    InputValue = {};
    _OriginalInputValue = {};
    _RawInputValue = {};
    IsMoveButtonPressed = false;
    MoveButtonStarted = 0.0f;
    IsJumpButtonPressed = false;
    JumpButtonStarted = 0.0f;
    CurrentControlSchemeIsTouch = true;
    InputDisabled = false;
    keyboardLockHeld = keyboardLockReadsAs = lastKeyboardX = 0.0f;
}

// Inch-based limits are scaled by this, and checkTouch divides by it. A zero or non-finite reading
// would give a joystick without size and infinite or NaN flick speeds, hence the fallback.
float InputController::screenDpi() const {
    const float dpi = Screen::dpi();
    return (std::isfinite(dpi) && dpi > 0.0f) ? dpi : 96.0f;
}

void InputController::awake() {
    Instance = this;
    keyboardLockHeld = keyboardLockReadsAs = 0.0f;  // a new attempt reads the keys as they are
}

void InputController::onDestroy() {
    // A newer controller may already have taken over Instance; destroying the older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void InputController::start() {
    Instance = this;
    IsMoveButtonPressed = false;
    IsJumpButtonPressed = false;
    // Inches to pixels: at 160 dpi the radius is 40 px and the dead zone 8 px.
    joystickRadius = screenDpi() * JOYSTICK_RADIUS;
    joystickDeadzoneRadius = screenDpi() * JOYSTICK_DEADZONE_RADIUS;
    joystickAlpha = 0.0f;
    if (joystickHideArea) joystickHideArea->setActive(false);
    if (ConsoleWindow::HideJoystick && joystick) joystick->setActive(false);
    _OriginalInputValue = {};
    SetOriginToMiddle();
    if (CurrentControlSchemeIsTouch) updateJoystickVisibility();
    if (joystick && !ProgressBridge::isSmallTouchDevice()) {
        const float k = JOYSTICK_LARGE_SCREEN_SCALE;
        joystick->transform().setLocalScale({k, k, 1.0f});
    }
}

// ---------------------------------------------------------------- joystick locks

void InputController::SetOriginToLeft() {
    // The command is locked to the right in world terms. The anchor goes 1.02 radii behind the
    // finger, so the finger reads as full deflection when it next moves: with a radius of 40 and
    // the finger at 300, the anchor is 259.2 and the distance 40.8. In left-handed play the anchor
    // goes to 340.8 instead, which reads −1 on screen and is mirrored back to 1.
    InputValue.x = 1.0f;
    _OriginalInputValue.x = SettingsWindow::IsLeftHanded() ? -1.0f : 1.0f;
    if (InputController* self = Instance)
        self->joystickOrigin.x =
            self->lastTouchXPos - self->joystickRadius * JOYSTICK_RADIUS_PADDING * _OriginalInputValue.x;
}

void InputController::SetOriginToRight() {
    InputValue.x = -1.0f;
    _OriginalInputValue.x = SettingsWindow::IsLeftHanded() ? 1.0f : -1.0f;
    if (InputController* self = Instance)
        self->joystickOrigin.x =
            self->lastTouchXPos - self->joystickRadius * JOYSTICK_RADIUS_PADDING * _OriginalInputValue.x;
}

void InputController::SetOriginToMiddle() {
    // With the anchor right under the finger, the command stays 0 until the finger leaves the dead
    // zone.
    InputValue.x = 0.0f;
    _OriginalInputValue.x = 0.0f;
    if (InputController* self = Instance) self->joystickOrigin.x = self->lastTouchXPos;
}

// Call this after the lock is set, because it takes the direction to report from
// _OriginalInputValue.x. If 1 is held into the wall and the lock set −1, checkKeyboard turns each
// further 1 into −1. Nothing is stored when no key is held or the key already agrees with the
// lock.
void InputController::KeepLockWhileTheKeyIsHeld() {
    if (CurrentControlSchemeIsTouch || lastKeyboardX == 0.0f || lastKeyboardX == _OriginalInputValue.x) return;
    keyboardLockHeld = lastKeyboardX;
    keyboardLockReadsAs = _OriginalInputValue.x;
}

void InputController::ResetOriginAt(float originX, float originY) {
    if (!std::isfinite(originX) || !std::isfinite(originY)) return;
    if (InputController* self = Instance) self->joystickOrigin = {originX, originY};
}

void InputController::setJoystickVisibility(bool val) {
    showJoystickPosition = val;
    if (joystick) joystick->setActive(val);
    // Once hidden, updateJoystickGraphic no longer runs to fade the graphic out, so its alpha is
    // dropped here.
    if (!val) joystickAlpha = 0.0f;
}

void InputController::updateJoystickVisibility() {
    setJoystickVisibility(SettingsWindow::GetJoystick() == SettingsWindow::Value::On);
}

// ---------------------------------------------------------------- events

void InputController::PlayerJumped() {
    if (Instance) Instance->jumpUsed = true;
}

void InputController::PlayerLanded() {
    keyboardLockHeld = keyboardLockReadsAs = 0.0f;  // on the ground the keys steer as they say
    // A press held since 10.0 s still asks for a jump at a landing at 10.5 s, but at 10.8 s it is
    // past the buffer and marked used, so the button must be pressed again.
    if (Instance && !Instance->jumpUsed && Time::time() > JumpButtonStarted + LANDING_JUMP_BUFFER)
        Instance->jumpUsed = true;
}

void InputController::StartedHuggingWall(Collider2D*) {
    keyboardLockHeld = keyboardLockReadsAs = 0.0f;  // against the next wall the keys steer as they say
    if (!Instance) return;
    // Swipe length is measured from the moment of contact, so travel made in the air cannot turn
    // the player off the wall. Marking the jump used likewise keeps a button held since before
    // from jumping off it.
    Instance->cumilitiveDeltaX = 0.0f;
    Instance->jumpUsed = true;
}

// ---------------------------------------------------------------- every frame

void InputController::earlyUpdate() {
    const bool anyTouch = Input::touchCount() > 0;
    // A key takes over only while no finger is down; in a frame with both, touch wins.
    if (CurrentControlSchemeIsTouch && Input::anyKey() && !anyTouch) {
        CurrentControlSchemeIsTouch = false;
        setJoystickVisibility(false);
        // The facade skipped this frame while touch was in use: read the key
        // that made the switch now, so it is not lost.
        if (CrossPlatformInputManager::Instance) CrossPlatformInputManager::Instance->readActionsOnce();
    } else if (!CurrentControlSchemeIsTouch && anyTouch) {
        CurrentControlSchemeIsTouch = true;
        updateJoystickVisibility();
    }

    if (CurrentControlSchemeIsTouch)
        checkTouch();
    else
        checkKeyboard();

    if (showJoystickPosition) updateJoystickGraphic();

    // The whole value is rebuilt from the screen-terms one, so a write to InputValue alone lasts
    // only until here. That is why the lock methods set both.
    InputValue = _OriginalInputValue;
    if (SettingsWindow::IsLeftHanded()) InputValue.x = -_OriginalInputValue.x;
}

void InputController::fixedUpdate() {
    // Both copies are cleared, as earlyUpdate would otherwise bring the old request back. When a
    // frame runs several physics steps, only the first one sees the request.
    _OriginalInputValue.y = 0.0f;
    InputValue.y = 0.0f;
}

// Expects this frame's jump request to be in _OriginalInputValue.y already, while
// IsJumpButtonPressed still tells the state of the frame before.
void InputController::checkIfJumpIsAlreadyUsed() {
    if (!jumpUsed) return;
    if (_OriginalInputValue.y > 0.0f && IsJumpButtonPressed)
        _OriginalInputValue.y = 0.0f;  // the held press has been used
    else
        jumpUsed = false;  // released: the next press counts
}

void InputController::checkTouch() {
    // The last command and finger ids stay as they were, and earlyUpdate goes on copying them.
    if (InputDisabled) return;
    const float dpi = screenDpi();
    const int width = Screen::width();
    const float height = static_cast<float>(Screen::height());
    const bool noJumpArea =
        LevelSpecifics::Instance && LevelSpecifics::Instance->tutorialType == TutorialController::Type::Move;

    for (const Touch& t : Input::touches()) {
        if (!isFinite(t.position) || !isFinite(t.deltaPosition)) continue;  // a broken report cannot steer
        _touch = t;
        float a = 0.0f;
        // Speed of the joystick finger in inches per second; it stays 0 for other fingers and when
        // no time has passed. At 160 dpi, 24 px in 0.016 s is 9.375, a flick, while 12 px is
        // 4.6875, an ordinary move.
        if (t.fingerId == leftSideFingerId &&
            (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) &&
            t.deltaTime != 0.0f && std::isfinite(t.deltaTime))
            a = t.deltaPosition.x / dpi / t.deltaTime;

        // The phase does not matter here: a finger resting on the screen since before the death
        // restarts the level too.
        if (PlayerController::IsDead && PlayerController::TimePassedAfterDeath(ALLOW_RESTART_AFTER))
            LevelController::RestartLevel(0.0f, false);

        switch (t.phase) {
            case TouchPhase::Began:
                // A touch in the top quarter of the right half, or exactly on the middle, is given
                // no role. The newest finger on a side takes over its id, and later reports of the
                // earlier finger are then ignored.
                if (t.position.x > static_cast<float>(width / 2) && t.position.y < 0.75f * height && !noJumpArea) {
                    rightSideFingerId = t.fingerId;
                    _OriginalInputValue.y = 1.0f;
                } else if (t.position.x < static_cast<float>(width / 2)) {
                    leftSideFingerId = t.fingerId;
                    joystickOrigin = t.position;
                    IsMoveButtonPressed = true;
                    MoveButtonStarted = Time::time();
                    _OriginalInputValue.x = 0.0f;
                    cumilitiveDeltaX = 0.0f;
                    lastTouchXPos = t.position.x;
                }
                break;
            case TouchPhase::Moved:
                // Only the id is compared, so the jump finger may slide anywhere, even into the
                // left half, and still hold the button.
                if (t.fingerId == rightSideFingerId)
                    _OriginalInputValue.y = 1.0f;
                else if (t.fingerId == leftSideFingerId)
                    joystickStep(t, a);
                break;
            case TouchPhase::Stationary:
                if (t.fingerId == rightSideFingerId) _OriginalInputValue.y = 1.0f;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (t.fingerId == rightSideFingerId) {
                    rightSideFingerId = -1;
                    IsJumpButtonPressed = false;
                    _OriginalInputValue.y = 0.0f;
                } else if (t.fingerId == leftSideFingerId) {
                    // A false result also skips the jump bookkeeping after the loop.
                    if (!releaseStep(t, a)) return;
                }
                break;
        }
    }

    // This must run before the flag is set below. On a press's first frame the flag is still
    // false, so a leftover jumpUsed is cleared and the press counts; with the flag set first, the
    // new press would look like a used one and be swallowed.
    checkIfJumpIsAlreadyUsed();
    if (!IsJumpButtonPressed && rightSideFingerId != -1) {
        IsJumpButtonPressed = true;
        JumpButtonStarted = Time::time();
    }
}

// Chooses the command from a flick, a wall hold or the distance to the anchor, in that order, and
// moves the anchor to match. The full-speed hold at the end may then override the result.
void InputController::joystickStep(const Touch& t, float a) {
    const float x = t.position.x;
    const float origin = joystickOrigin.x;
    const float R = joystickRadius;
    const float D = joystickDeadzoneRadius;
    const float behind = JOYSTICK_RADIUS_PADDING * R;
    PlayerController* player = PlayerController::Instance;

    inputX = 0.0f;
    // Signed travel, restarted by a report without horizontal movement.
    cumilitiveDeltaX = t.deltaPosition.x == 0.0f ? 0.0f : cumilitiveDeltaX + t.deltaPosition.x;

    if (std::fabs(a) > JOYSTICK_HORIZONTAL_SWIPE_SPEED) {
        inputX = a > 0.0f ? 1.0f : -1.0f;
        joystickOrigin.x = a > 0.0f ? x - behind : x + behind;
    } else if (player && player->isHuggingWall) {
        // On a wall only a swipe longer than the joystick radius changes the direction.
        if ((a > 0.0f && cumilitiveDeltaX > R) || (a < 0.0f && cumilitiveDeltaX < -R))
            inputX = a > 0.0f ? 1.0f : -1.0f;
        else
            inputX = _OriginalInputValue.x;
        // The anchor follows the finger even when the turn is refused, so small movements on the
        // wall do not add up to a change of direction.
        joystickOrigin.x = inputX > 0.0f ? x - behind : x + behind;
    } else {
        const float d = std::fabs(x - origin);
        if (d <= D) {
            inputX = 0.0f;
        } else if (d >= R) {
            // Dragging keeps the anchor about one radius away: with anchor 100, finger 150 and
            // radius 40 it moves to 109.2. To turn back, the finger need not return to where it
            // went down.
            joystickOrigin.x = x > origin ? x - behind : x + behind;
            inputX = x > joystickOrigin.x ? 1.0f : -1.0f;
        } else {
            // Inside the circle the command ramps only up to half.
            const float ramp = Mathf::Lerp(0.0f, 0.5f, (d - D) / (R - D));
            inputX = x > origin ? ramp : -ramp;
        }
    }

    // A running player stays at full speed unless the finger moves back fast.
    if (std::fabs(std::fabs(InputValue.x) - 1.0f) < 1e-5f && player && player->isGrounded &&
        std::fabs(a) < FULL_SPEED_HOLD_MAX_FLICK) {
        const bool right = x > joystickOrigin.x;
        inputX = right ? 1.0f : -1.0f;
        joystickOrigin.x = right ? x - behind : x + behind;
    }

    lastTouchXPos = x;
    _OriginalInputValue.x = inputX;
}

bool InputController::releaseStep(const Touch& t, float a) {
    const float x = t.position.x;
    const float dpi = screenDpi();
    PlayerController* player = PlayerController::Instance;
    // At 160 dpi the finger must lift within 16 px of the left edge, and either be fast, have
    // travelled over 16 px leftwards, or be within 8 px of the edge. The finger id and command are
    // kept until a new finger lands on the left half.
    if (x < dpi / 10.0f && player && player->hasJumpedFromWall() &&
        (std::fabs(a) > EDGE_SLIDE_FLICK || cumilitiveDeltaX < -dpi / 10.0f || x < dpi / 20.0f)) {
        // The thumb slid off the left edge after a wall jump: keep the joystick held.
        flashScreenSideWarning();
        return true;
    }
    leftSideFingerId = -1;
    cumilitiveDeltaX = 0.0f;
    _OriginalInputValue.x = 0.0f;
    if (!IsMoveButtonPressed) return false;
    EventListeners::OnFingerLifted();
    IsMoveButtonPressed = false;
    lastTouchXPos = x;
    return true;
}

void InputController::flashScreenSideWarning() {
    HudLabel* warning = cvgScreenSide.get();
    if (!warning) return;
    // A fade still running from an earlier warning would otherwise compete for the alpha and
    // switch the label off in the middle of this one.
    Tweens::Kill(warning);
    warning->gameObject().setActive(true);
    // The callbacks run on later frames, when the label may be gone, so they hold a Ref and test
    // it first.
    Ref<HudLabel> ref(warning);
    auto get = [ref] { return ref ? ref->alpha : 0.0f; };
    auto set = [ref](float v) { if (ref) ref->alpha = v; };
    Tweens::To(get, set, 1.0f, 0.3f).setEase(Ease::OutBack).setTarget(warning).onComplete([ref, get, set] {
        if (!ref) return;
        Tweens::To(get, set, 0.0f, 0.25f).setEase(Ease::OutBack).setTarget(ref.get()).onComplete([ref] {
            if (ref) ref->gameObject().setActive(false);
        });
    });
}

void InputController::updateJoystickGraphic() {
    // Unscaled time lets the knob settle even while the game clock is stopped. A 0.016 s frame
    // covers 16% of the remaining way.
    joystickKnobX = Mathf::Lerp(joystickKnobX, _OriginalInputValue.x * JOYSTICK_UI_RADIUS,
                                Time::unscaledDeltaTime() * JOYSTICK_UI_SMOOTHING_SPEED);
    if (IsMoveButtonPressed) {
        joystickAlpha = JOYSTICK_HELD_ALPHA;
    } else if (joystickAlpha > 0.01f) {
        joystickAlpha = Mathf::MoveTowards(joystickAlpha, 0.0f,
                                           JOYSTICK_HELD_ALPHA * Time::unscaledDeltaTime() / JOYSTICK_FADE_TIME);
    }
    if (Time::timeScale() == 0.0f) joystickAlpha = 0.0f;
}

// ---------------------------------------------------------------- gamepad and keyboard

void InputController::checkKeyboard() {
    if (InputDisabled) return;
    _RawInputValue = CrossPlatformInputManager::GetHorizontalVerticalVal();
    const float rawX = _RawInputValue.x;
    float x = rawX;
    // A tilt of 0.6 becomes 1 and 0.1 becomes 0, while 0.3 passes through as it is.
    if (x > AXIS_FULL_ABOVE)
        x = 1.0f;
    else if (x < -AXIS_FULL_ABOVE)
        x = -1.0f;
    else if (std::fabs(x) < AXIS_ZERO_BELOW)
        x = 0.0f;
    // Saved before the lock replaces x: KeepLockWhileTheKeyIsHeld needs the key really held, not
    // what it is read as.
    lastKeyboardX = x;
    // The lock ends for good at the first different value; pressing the same direction again then
    // steers normally.
    if (keyboardLockHeld != 0.0f && x == keyboardLockHeld)
        x = keyboardLockReadsAs;
    else
        keyboardLockHeld = keyboardLockReadsAs = 0.0f;
    _OriginalInputValue.x = x;

    const bool jumpHeld = CrossPlatformInputManager::IsPressingJumpButton();
    _OriginalInputValue.y = jumpHeld ? 1.0f : 0.0f;
    // As in checkTouch, this comes before IsJumpButtonPressed is updated, so that a new press is
    // not taken for a used one.
    checkIfJumpIsAlreadyUsed();

    if ((Input::anyKeyDown() || ProgressBridge::isAnyButtonDown()) && PlayerController::IsDead &&
        PlayerController::TimePassedAfterDeath(ALLOW_RESTART_AFTER))
        LevelController::RestartLevel(0.0f, false);

    PlayerController* player = PlayerController::Instance;
    if (CrossPlatformInputManager::IsPressingRestartButton() && player && player->isActive)
        LevelController::RestartLevel(0.0f, false);

    // The raw axis decides, so a tilt of 0.1 counts as held although the command is 0.
    if (!IsMoveButtonPressed && rawX != 0.0f) {
        MoveButtonStarted = Time::time();
        IsMoveButtonPressed = true;
    } else if (IsMoveButtonPressed && rawX == 0.0f) {
        IsMoveButtonPressed = false;
    }

    if (!IsJumpButtonPressed && jumpHeld) {
        JumpButtonStarted = Time::time();
        IsJumpButtonPressed = true;
    } else if (IsJumpButtonPressed && !jumpHeld) {
        IsJumpButtonPressed = false;
    }

    if (CrossPlatformInputManager::IsPressingOptionsButton() && LevelController::Instance &&
        LevelController::Instance->btnPause)
        LevelController::Instance->btnPause->click();
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration inputControllerStatics("InputController", &InputController::ResetStatics);
}  // namespace
