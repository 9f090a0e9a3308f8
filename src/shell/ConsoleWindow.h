#pragma once
// Flags of the hidden developer console, read by the level. The console itself
// comes later; until then both flags stay off.
class ConsoleWindow {
public:
    /// Resume play at half speed.
    static inline bool SlowDownGame = false;
    /// Never draw the on-screen joystick.
    static inline bool HideJoystick = false;
};
