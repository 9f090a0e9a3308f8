#pragma once
// The level built in code, dressed for people: the level-play level with a
// following camera, the fall line, a heads-up display (level, attempt, timer,
// "Tap To Restart"), a pause panel and a level-completed panel.
class Scene;

namespace PlayableTestLevel {
/// Adds the scene to the build list if it is missing; returns its build index.
int Register();
void BuildScene(Scene& scene);
}  // namespace PlayableTestLevel
