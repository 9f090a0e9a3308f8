#pragma once
// Turns touches (or, through CrossPlatformInputManager, the gamepad and the
// keyboard) into the two values the player reads every physics step: a
// horizontal command from −1 to 1 and a jump request.
//
// The left half of the screen is a virtual joystick along x with no fixed
// centre: it is anchored where the finger went down and the anchor is dragged
// along behind the finger. A finger on the right half, below its top quarter,
// is the jump button. Each press jumps once.
//
// Reads the input early in every frame (earlyUpdate, after the events are
// polled and before the physics steps), so a press moves the player in the
// same frame. Runs after the player in each physics step (executionOrder): the
// player reads the jump request set this frame, then this step clears it.
#include "level/HudElements.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Touch.h"

class Collider2D;

class InputController : public Component {
public:
    // Shared with the player and the gamepad facade.
    /// What the player reads: x = horizontal command in world terms (mirrored in
    /// left-handed play), y = jump request (1 = press, 0 = none).
    static Vector2 InputValue;
    /// The same in screen terms, before mirroring.
    static Vector2 _OriginalInputValue;
    /// Gamepad or keyboard axes before processing.
    static Vector2 _RawInputValue;
    /// The joystick (or a horizontal key) is held.
    static bool IsMoveButtonPressed;
    /// Game time at which it was last pressed (seconds).
    static float MoveButtonStarted;
    static bool IsJumpButtonPressed;
    /// Game time at which the jump button was pressed (seconds).
    static float JumpButtonStarted;
    static bool CurrentControlSchemeIsTouch;
    /// Set while the game is paused: no input is read.
    static bool InputDisabled;
    static InputController* Instance;

    /// Joystick radius, inches.
    static constexpr float JOYSTICK_RADIUS = 0.25f;
    /// Dead zone radius, inches.
    static constexpr float JOYSTICK_DEADZONE_RADIUS = 0.05f;
    /// Distance, in joystick radii, of a dragged or locked anchor behind the finger.
    static constexpr float JOYSTICK_RADIUS_PADDING = 1.02f;
    /// Finger speed (inches per second) above which a movement is a flick.
    static constexpr float JOYSTICK_HORIZONTAL_SWIPE_SPEED = 7.5f;
    /// Knob travel of the joystick graphic at full input, canvas units.
    static constexpr float JOYSTICK_UI_RADIUS = 113.0f;
    static constexpr float JOYSTICK_UI_SMOOTHING_SPEED = 10.0f;
    /// Scale of the joystick graphic on screens 3 inches tall or more: drawn at
    /// full size it would cover too much of a tablet's or desktop's picture.
    static constexpr float JOYSTICK_LARGE_SCREEN_SCALE = 0.7f;
    /// Seconds after a death before a tap restarts the level.
    static constexpr float ALLOW_RESTART_AFTER = 0.2f;
    /// A jump press older than this (seconds) at a landing is not used for a jump.
    static constexpr float LANDING_JUMP_BUFFER = 0.75f;
    /// Gamepad and keyboard axis snapping.
    static constexpr float AXIS_FULL_ABOVE = 0.5f;
    static constexpr float AXIS_ZERO_BELOW = 0.15f;

    // Per-instance state (pixels unless noted).
    Touch _touch;
    Vector2 joystickOrigin;
    float inputX = 0.0f;
    float lastTouchXPos = 0.0f;
    int rightSideFingerId = -1;
    int leftSideFingerId = -1;
    bool jumpUsed = false;
    float cumilitiveDeltaX = 0.0f;
    float joystickRadius = 0.0f;
    float joystickDeadzoneRadius = 0.0f;
    bool showJoystickPosition = false;

    // Settings (scene data; any may be missing).
    Ref<GameObject> joystick;
    /// Knob position of the joystick graphic along x, canvas units.
    float joystickKnobX = 0.0f;
    /// Alpha of the joystick graphic's canvas group.
    float joystickAlpha = 0.0f;
    Ref<GameObject> joystickHideArea;
    /// The screen-edge warning (its alpha is the canvas group's).
    Ref<HudLabel> cvgScreenSide;

    // Joystick locks (used by the player).
    static void SetOriginToLeft();
    static void SetOriginToRight();
    static void SetOriginToMiddle();
    static void ResetOriginAt(float originX, float originY);
    /// Keyboard and gamepad, after a wall jump made with the Jump key: the direction
    /// still held into the wall counts as the locked one (away from the wall) until
    /// it is let go or changed, or the player lands or hugs a wall, as the touch
    /// joystick stays locked under the thumb.
    static void KeepLockWhileTheKeyIsHeld();

    void setJoystickVisibility(bool val);
    void updateJoystickVisibility();

    // Event fan-out receivers.
    static void PlayerJumped();
    static void PlayerLanded();
    static void StartedHuggingWall(Collider2D* coll);

    /// Resets every shared value to its program-start state (tests, new runs of the driver).
    static void ResetStatics();

    void awake() override;
    void start() override;
    void earlyUpdate() override;
    void fixedUpdate() override;
    void onDestroy() override;
    int executionOrder() const override { return 0; }

    // The frame's steps, public for the tests that drive them.
    void checkTouch();
    void checkKeyboard();
    void checkIfJumpIsAlreadyUsed();

private:
    /// The keyboard lock: the snapped command held when it was set, and what it reads as
    /// (screen terms; 0 = no lock).
    static float keyboardLockHeld;
    static float keyboardLockReadsAs;
    /// The snapped keyboard command of the last frame (screen terms).
    static float lastKeyboardX;

    void joystickStep(const Touch& t, float flickSpeed);
    /// false when the rest of this frame's touches must be skipped.
    bool releaseStep(const Touch& t, float flickSpeed);
    void updateJoystickGraphic();
    void flashScreenSideWarning();
    float screenDpi() const;
};
