#pragma once
// The start scene: the title over the last world's sky, a progress bar and its
// percentage while the next scene loads in the background.
#include <string>

namespace SplashScene {
constexpr const char* SCENE_NAME = "Splash";
/// Adds the start scene to the build list if it is missing, loading sceneToLoad
/// when it has faded in; returns its build index.
int Register(const std::string& sceneToLoad);
}  // namespace SplashScene
