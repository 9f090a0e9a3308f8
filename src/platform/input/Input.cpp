/*
 * Turns raw device events into a per-frame picture of keys, mouse, touches and pads that game code
 * can query. The writing and reading calls share one State behind st(). A frame starts by wiping
 * the one-frame flags and dropping fingers already reported as gone; events then change held flags
 * and fingers, and endFrame turns the fingers into the touch list and updates the named actions.
 * Touch readers therefore see the list of the last endFrame, while key, mouse and pad readers see
 * an event at once. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "InputActions.h"
#include "TextInput.h"
#include "platform/core/Log.h"

namespace {
constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(KeyCode::Count);
constexpr std::size_t BUTTON_COUNT = static_cast<std::size_t>(PadButton::Count);
constexpr std::size_t AXIS_COUNT = static_cast<std::size_t>(PadAxis::Count);
constexpr int MOUSE_BUTTONS = 3;
/// Device id of the finger the left mouse button makes.
constexpr std::int64_t MOUSE_DEVICE_FINGER = std::numeric_limits<std::int64_t>::min();

// Stays in the list after it lifts or is canceled, until its last phase has been reported, because
// a quick tap still owes the game both a Began and an Ended.
struct Finger {
    std::int64_t deviceId = 0;
    int id = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 frameStart;      ///< position at the start of this frame
    float lastMoveTime = 0;  ///< when its position last changed
    float deltaTime = 0;
    bool began = false;      ///< went down this frame
    bool ended = false;      ///< lifted (reported as Ended this frame or the next)
    bool canceled = false;
    // Set once endFrame has put out Ended or Canceled; the next beginFrame then removes the
    // finger.
    bool reportedEnd = false;
    TouchPhase phase = TouchPhase::Began;
};

struct Pad {
    int instanceId = 0;
    std::array<bool, BUTTON_COUNT> held{};
    std::array<bool, BUTTON_COUNT> down{};
    std::array<float, AXIS_COUNT> axes{};
};

struct State {
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> down{};
    std::array<bool, KEY_COUNT> up{};
    Vector2 mouse;
    std::array<bool, MOUSE_BUTTONS> mouseHeld{};
    std::array<bool, MOUSE_BUTTONS> mouseDown{};
    std::array<bool, MOUSE_BUTTONS> mouseUp{};
    float wheel = 0.0f;
    bool simulateMouse = true;
    std::vector<Finger> fingers;  ///< in the order they went down
    std::vector<Touch> touches;
    std::vector<Pad> pads;        ///< in the order they were connected
    float now = 0;
    // Set when a key, mouse button or pad button goes down; a real finger leaves it alone.
    bool anyDown = false;
};

State& st() {
    static State s;
    return s;
}

// Guards the array indexing: None and Count are not keys, so they read as not pressed and are
// ignored when fed.
bool validKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

// Passes over fingers that have ended or been canceled, though they may still be listed. A device
// id that goes down again in the same frame thus gets its own entry instead of reviving the old
// one. The pointer is good only until the list next grows or shrinks.
Finger* findFinger(std::int64_t deviceId) {
    for (auto& f : st().fingers)
        if (f.deviceId == deviceId && !f.ended && !f.canceled) return &f;
    return nullptr;
}

// A lifted finger keeps its id until beginFrame erases it, so one touch list never holds an id
// twice. With 0 and 2 in use the answer is 1.
int lowestFreeId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& f : st().fingers) used = used || f.id == id;
        if (!used) return id;
    }
}

Pad* findPad(int instanceId) {
    for (auto& p : st().pads)
        if (p.instanceId == instanceId) return &p;
    return nullptr;
}

// Also counts real fingers that have lifted but are still listed, so a mouse press arriving right
// after a lift makes no touch of its own.
bool realFingersDown() {
    for (const auto& f : st().fingers)
        if (f.deviceId != MOUSE_DEVICE_FINGER) return true;
    return false;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return validKey(key) && st().held[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return validKey(key) && st().down[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return validKey(key) && st().up[static_cast<std::size_t>(key)]; }

bool Input::anyKey() {
    const State& s = st();
    for (bool h : s.held) if (h) return true;
    for (bool h : s.mouseHeld) if (h) return true;
    for (const auto& p : s.pads)
        for (bool h : p.held) if (h) return true;
    return false;
}

bool Input::anyKeyDown() { return st().anyDown; }

int Input::touchCount() { return static_cast<int>(st().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::warningf("Input::GetTouch: index {} out of range (touch count {})", index, touchCount());
        return {};
    }
    return st().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return st().touches; }
bool Input::simulateMouseWithTouches() { return st().simulateMouse; }
void Input::setSimulateMouseWithTouches(bool on) { st().simulateMouse = on; }
Vector2 Input::mousePosition() { return st().mouse; }

float Input::mouseWheel() { return st().wheel; }

void InputFeed::mouseWheel(float notches) {
    // A NaN or infinity would spoil the sum for the rest of the frame, so it is dropped. Several
    // turns add up: 1 and then 0.5 give 1.5.
    if (std::isfinite(notches)) st().wheel += notches;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < MOUSE_BUTTONS && st().mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < MOUSE_BUTTONS && st().mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < MOUSE_BUTTONS && st().mouseUp[static_cast<std::size_t>(b)]; }

int Input::gamepadCount() { return static_cast<int>(st().pads.size()); }

bool Input::GetPadButton(PadButton button) {
    if (button >= PadButton::Count) return false;
    for (const auto& p : st().pads)
        if (p.held[static_cast<std::size_t>(button)]) return true;
    return false;
}

bool Input::GetPadButtonDown(PadButton button) {
    if (button >= PadButton::Count) return false;
    for (const auto& p : st().pads)
        if (p.down[static_cast<std::size_t>(button)]) return true;
    return false;
}

float Input::GetPadAxis(PadAxis axis) {
    if (axis >= PadAxis::Count) return 0.0f;
    float best = 0.0f;
    for (const auto& p : st().pads) {
        const float v = p.axes[static_cast<std::size_t>(axis)];
        // Comparing magnitudes keeps the sign: pads at 0.3 and -0.8 give -0.8. On a tie the pad
        // connected first wins.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

void Input::reset() {
    // Saved because State{} would turn the setting back to true.
    const bool simulate = st().simulateMouse;
    st() = State{};
    st().simulateMouse = simulate;
    TextInput::reset();
}

// ---- InputFeed ----

void InputFeed::beginFrame(float now) {
    TextInputFeed::beginFrame();
    State& s = st();
    s.now = now;
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.wheel = 0.0f;
    s.mouseUp.fill(false);
    s.anyDown = false;
    for (auto& p : s.pads) p.down.fill(false);
    // Fingers reported as ended last frame are gone now.
    std::erase_if(s.fingers, [](const Finger& f) { return f.reportedEnd; });
    for (auto& f : s.fingers) {
        // The next delta is measured from here. Movement made in the frame a finger went down is
        // absorbed at this point and does not show up as a delta.
        f.frameStart = f.position;
        f.began = false;
    }
}

void InputFeed::key(KeyCode k, bool down) {
    if (!validKey(k)) return;
    State& s = st();
    const auto i = static_cast<std::size_t>(k);
    // Only a change of held sets a one-frame flag, so a repeated down does nothing. A key pressed
    // and released within one frame ends with held false and both down and up true.
    if (down && !s.held[i]) {
        s.held[i] = true;
        s.down[i] = true;
        s.anyDown = true;
    } else if (!down && s.held[i]) {
        s.held[i] = false;
        s.up[i] = true;
    }
}

void InputFeed::mouseMove(Vector2 position) {
    st().mouse = position;
    if (findFinger(MOUSE_DEVICE_FINGER)) fingerMove(MOUSE_DEVICE_FINGER, position);
}

void InputFeed::mouseButton(int button, bool down, Vector2 position) {
    if (button < 0 || button >= MOUSE_BUTTONS) return;
    State& s = st();
    s.mouse = position;
    const auto i = static_cast<std::size_t>(button);
    if (down && !s.mouseHeld[i]) {
        s.mouseHeld[i] = true;
        s.mouseDown[i] = true;
        s.anyDown = true;
    } else if (!down && s.mouseHeld[i]) {
        s.mouseHeld[i] = false;
        s.mouseUp[i] = true;
    }
    if (button != 0 || !s.simulateMouse) return;
    // A real finger or an existing mouse finger keeps the press from making another touch; the
    // button flags above are set either way.
    if (down && !realFingersDown() && !findFinger(MOUSE_DEVICE_FINGER)) fingerDown(MOUSE_DEVICE_FINGER, position);
    else if (!down && findFinger(MOUSE_DEVICE_FINGER)) fingerUp(MOUSE_DEVICE_FINGER, position);
}

void InputFeed::fingerDown(std::int64_t deviceFingerId, Vector2 position) {
    if (findFinger(deviceFingerId)) {  // a lost "up": treat it as a move
        fingerMove(deviceFingerId, position);
        return;
    }
    // A real finger takes over from the simulated mouse touch.
    if (deviceFingerId != MOUSE_DEVICE_FINGER)
        if (Finger* m = findFinger(MOUSE_DEVICE_FINGER)) m->canceled = true;
    Finger f;
    f.deviceId = deviceFingerId;
    f.id = lowestFreeId();
    f.position = f.rawPosition = f.frameStart = position;
    f.lastMoveTime = st().now;
    f.began = true;
    st().fingers.push_back(f);
}

void InputFeed::fingerMove(std::int64_t deviceFingerId, Vector2 position) {
    Finger* f = findFinger(deviceFingerId);
    if (!f) return;
    // frameStart stays put, so moves within a frame add up: x going 10, 14, 20 gives a delta of
    // 10.
    f->position = position;
}

void InputFeed::fingerUp(std::int64_t deviceFingerId, Vector2 position) {
    Finger* f = findFinger(deviceFingerId);
    if (!f) return;
    f->position = position;
    // Only marked here, since endFrame still has to report it. From now on findFinger passes it
    // over, so later moves of this device id do nothing until it goes down again.
    f->ended = true;
}

void InputFeed::cancelTouches() {
    // Includes fingers lifted this frame: endFrame tests canceled before ended, so they report
    // Canceled. A later up for one of these finds no finger and is ignored.
    for (auto& f : st().fingers) f.canceled = true;
}

void InputFeed::padConnected(int instanceId) {
    if (findPad(instanceId)) return;
    Pad p;
    p.instanceId = instanceId;
    st().pads.push_back(p);
}

void InputFeed::padDisconnected(int instanceId) {
    // The pad's held buttons and axes go with it, so they stop counting at once.
    std::erase_if(st().pads, [instanceId](const Pad& p) { return p.instanceId == instanceId; });
}

void InputFeed::padButton(int instanceId, PadButton button, bool down) {
    Pad* p = findPad(instanceId);
    if (!p || button >= PadButton::Count) return;
    const auto i = static_cast<std::size_t>(button);
    if (down && !p->held[i]) {
        p->down[i] = true;
        st().anyDown = true;
    }
    // A release leaves the down flag standing, so a tap within one frame is still seen by
    // GetPadButtonDown.
    p->held[i] = down;
}

void InputFeed::padAxis(int instanceId, PadAxis axis, float value) {
    Pad* p = findPad(instanceId);
    if (!p || axis >= PadAxis::Count || !std::isfinite(value)) return;
    // std::clamp lets NaN through, which is why non-finite values are turned away first.
    p->axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputFeed::endFrame() {
    State& s = st();
    s.touches.clear();
    for (auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.rawPosition = f.rawPosition;
        t.deltaPosition = f.began ? Vector2{} : f.position - f.frameStart;
        const bool moved = t.deltaPosition.sqrMagnitude() > 0.0f;
        if (moved) {
            // Time since the last move or the press: pressed at 2.0 and moved at 2.5 gives 0.5. A
            // finger that then rests keeps reporting 0.5.
            f.deltaTime = s.now - f.lastMoveTime;
            f.lastMoveTime = s.now;
        } else if (f.began) {
            f.deltaTime = 0.0f;
        }
        t.deltaTime = f.deltaTime;
        // Tested first so that a finger canceled in its first frame is also seen to start; its
        // Canceled follows on the next frame.
        if (f.began) {
            t.phase = TouchPhase::Began;  // a tap lifted in the same frame ends on the next one
        } else if (f.canceled) {
            t.phase = TouchPhase::Canceled;
            f.reportedEnd = true;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
            f.reportedEnd = true;
        } else {
            t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        s.touches.push_back(t);
    }
    // Comes after the frame's events because it reads the keys and pads as they left them.
    InputActions::update();
}
