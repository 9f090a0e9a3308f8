#pragma once
// The entry through which the level catalogue asks for a scene change behind
// the block-grid transition. Without a transitioner the scene loads at once.
#include <string>

class TransitionHelper {
public:
    static void LoadScene(const std::string& sceneName);
    static void LoadSceneByIndex(int index);
    /// Does nothing (kept for callers that ask for a change without blocks).
    static void SetNoTransition() {}
    /// Creates the transitioner when there is none and hands the catalogue its
    /// loading operations (SceneController then loads through here).
    static void Install();
};
