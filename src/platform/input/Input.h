#pragma once
// What the player is pressing, as of this frame. Read by game code; written only
// by the back ends through InputFeed (below) during the frame's input step.
//
// The mouse acts as a touch (finger id MOUSE_FINGER_ID) while its left button is
// held, unless a real touch screen is in use. Real touches get small ids in the
// order fingers went down: the lowest free id, starting at 0.
#include <vector>

#include "KeyCode.h"
#include "Touch.h"

class Input {
public:
    /// Finger id reported for the left mouse button.
    static constexpr int MOUSE_FINGER_ID = 0;

    static bool GetKey(KeyCode key);      ///< held
    static bool GetKeyDown(KeyCode key);  ///< went down this frame
    static bool GetKeyUp(KeyCode key);    ///< went up this frame
    static bool anyKey();                 ///< some key, mouse button or pad button is held
    static bool anyKeyDown();             ///< some key, mouse button or pad button went down this frame

    static int touchCount();
    /// i in [0, touchCount()); out of range logs a warning and returns a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Whether the mouse is turned into a touch (default true).
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool on);

    /// Mouse in screen pixels, y up.
    static Vector2 mousePosition();
    /// Wheel notches turned this frame: positive away from the user (scroll up).
    static float mouseWheel();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Gamepads (SDL game controllers on desktop).
    static int gamepadCount();
    /// Held on any connected pad (player 0 plays with all of them); false without a pad.
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    /// The value farthest from 0 among the pads: −1 … 1 (triggers 0 … 1); stick y is positive UP.
    static float GetPadAxis(PadAxis axis);

    /// Forgets everything, pads included (tests).
    static void reset();
};

/// The writing side used by back ends (SDL events, the headless driver, tests).
/// Call beginFrame, then events in the order they happened, then endFrame.
class InputFeed {
public:
    /// now: unscaled seconds (for the touch's deltaTime).
    static void beginFrame(float now);
    static void key(KeyCode key, bool down);
    /// Position in screen pixels, y up.
    static void mouseMove(Vector2 position);
    static void mouseButton(int button, bool down, Vector2 position);
    /// Wheel notches, positive away from the user.
    static void mouseWheel(float notches);
    /// A real touch screen finger; device finger ids are any 64-bit numbers.
    static void fingerDown(std::int64_t deviceFingerId, Vector2 position);
    static void fingerMove(std::int64_t deviceFingerId, Vector2 position);
    static void fingerUp(std::int64_t deviceFingerId, Vector2 position);
    /// The system took the touches away (e.g. the window lost focus).
    static void cancelTouches();
    /// Pads: instance ids are the back end's own.
    static void padConnected(int instanceId);
    static void padDisconnected(int instanceId);
    static void padButton(int instanceId, PadButton button, bool down);
    /// value −1 … 1, y up.
    static void padAxis(int instanceId, PadAxis axis, float value);
    /// Computes phases, "went down" flags and the named actions for this frame.
    static void endFrame();
};
