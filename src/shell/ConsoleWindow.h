#pragma once
// Flags of the hidden developer console (its commands are in devconsole/),
// read by the level and the frame-rate display. They start off at every
// program start and are never stored.
#include "platform/core/StaticState.h"

class ConsoleWindow {
public:
    /// Resume play at half speed.
    static inline bool SlowDownGame = false;
    /// Never draw the on-screen joystick.
    static inline bool HideJoystick = false;
    /// Show the frame-rate display in the scenes that carry one.
    static inline bool ShowFPS = false;
};

// Back to a new process's state (StaticState::ResetAll); in the header, as the
// flags are, so that every program that reads them has it.
inline const StaticState::Registration ConsoleWindowStatics("ConsoleWindow", [] {
    ConsoleWindow::ShowFPS = ConsoleWindow::HideJoystick = ConsoleWindow::SlowDownGame = false;
});
