#pragma once
// The level built in code, dressed for people: the level-play level with a
// following camera, the fall line and the window's level dressing (heads-up
// display, joystick, pause and level-completed panels; see LevelDressing).
namespace PlayableTestLevel {
/// Adds the scene to the build list if it is missing; returns its build index.
int Register();
}  // namespace PlayableTestLevel
