/*
 * Sends scene changes, by name or by index, to the scene transitioner, and publishes both
 * functions through ProgressHooks.
 */
#include "shell/TransitionHelper.h"

#include "platform/core/SceneManager.h"
#include "progress/ProgressHooks.h"
#include "shell/SceneTransitioner.h"

void TransitionHelper::LoadScene(const std::string& sceneName) {
    // Instance is tested on each call, so a change asked for while there is no transitioner still
    // loads the scene.
    if (SceneTransitioner::Instance) SceneTransitioner::Instance->transitionToScene(sceneName);
    else SceneManager::LoadScene(sceneName);
}

void TransitionHelper::LoadSceneByIndex(int index) {
    if (SceneTransitioner::Instance) SceneTransitioner::Instance->transitionToScene(index);
    else SceneManager::LoadScene(index);
}

void TransitionHelper::Install() {
    SceneTransitioner::Create();
    ProgressHooks::TransitionHelper_LoadScene = &TransitionHelper::LoadScene;
    ProgressHooks::TransitionHelper_LoadSceneByIndex = &TransitionHelper::LoadSceneByIndex;
}
