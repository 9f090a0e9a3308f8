#pragma once
// The build list and scene loading. A load takes effect at the start of the
// next frame: the old scene's objects are destroyed (except those kept with
// DontDestroyOnLoad), the factory builds the new scene, then sceneLoaded
// listeners run. Unknown names or indices log an error and change nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene;

/// Builds a scene's objects (GameObject::Create goes to the scene being built).
using SceneFactory = std::function<void(Scene&)>;

/// Progress of an asynchronous load. progress runs 0 → 0.9 while loading and
/// stops at 0.9 until allowSceneActivation is true; then 1 and isDone.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    /// Appends to the build list; returns the build index.
    static int AddToBuildList(const std::string& name, SceneFactory factory);
    static void ClearBuildList();
    static int sceneCountInBuildSettings();
    /// Name of a build index, or "" when out of range.
    static std::string NameOfBuildIndex(int buildIndex);
    static int BuildIndexOf(const std::string& name);  ///< -1 when missing

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    /// Loading runs over a few frames (headless: a fixed count) with a progress figure.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();

    using SceneLoadedListener = std::function<void(Scene&)>;
    /// Returns an id for RemoveSceneLoaded.
    static int AddSceneLoaded(SceneLoadedListener listener);
    static void RemoveSceneLoaded(int id);
};
