#pragma once
// Keyboard keys the game can read, independent of the back end. Names match the
// key names used in assets/input/bindings.json (see keyCodeFromName).
#include <string>

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BackQuote, Minus, Equals, Comma, Period, Slash,
    Count
};

/// "Space", "LeftArrow", "A", "Alpha1", "Escape", ...; KeyCode::None when unknown.
KeyCode keyCodeFromName(const std::string& name);
const char* keyCodeName(KeyCode key);

/// Gamepad buttons and axes, laid out as SDL's game controller (A = bottom face button).
enum class PadButton {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
enum class PadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// "A", "Start", "DpadUp", ... / "LeftX", ...; Count when unknown.
PadButton padButtonFromName(const std::string& name);
PadAxis padAxisFromName(const std::string& name);
