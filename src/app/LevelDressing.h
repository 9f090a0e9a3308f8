#pragma once
// What a level scene wears in the window, whichever way it was built (from a
// map or in code): the heads-up display (level, attempt and timer labels,
// "Tap To Restart", the help line), the drawn touch joystick, the pause panel
// and the level-completed panel. Headless runs build levels without it, so
// nothing here can reach the simulation's output.
#include <functional>

class LevelController;

namespace LevelDressing {

/// Names of the dressing's objects, for whoever looks for them in a scene.
inline constexpr const char* CANVAS = "Canvas";
inline constexpr const char* WINDOWS = "Windows Canvas";

/// Builds the dressing into the scene being made, before its level session,
/// and returns what hands the labels, buttons and panels to the level session
/// when it is created (pass it as the level's session configuration).
std::function<void(LevelController&)> add();

}  // namespace LevelDressing
