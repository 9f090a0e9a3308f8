#pragma once
// The level built in code, dressed for people: the level-play level with a
// following camera, the fall line, a heads-up display (level, attempt, timer,
// "Tap To Restart"), a pause panel and a level-completed panel.
#include <functional>
#include <string>

class LevelController;
class Scene;

namespace PlayableTestLevel {
/// Adds the scene to the build list if it is missing; returns its build index.
int Register();
void BuildScene(Scene& scene);
/// Builds the heads-up display and the pause and level-completed panels into
/// the scene being made (before its level session) and returns what hands them
/// to the level session when it is created. Catalogued levels opened in the
/// window wear the same interface.
std::function<void(LevelController&)> AddInterface(const std::string& levelTitle);
}  // namespace PlayableTestLevel
