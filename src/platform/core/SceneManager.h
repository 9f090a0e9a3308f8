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
    /// Reserves the next build index for a scene whose content is missing, so
    /// later indices keep their numbers. Loading it logs reason as an error and
    /// keeps the current scene. Returns the build index.
    static int AddUnavailableToBuildList(const std::string& name, const std::string& reason);
    /// Appends a scene whose content is read only when it is first loaded:
    /// availability runs when a load is requested and returns "" when the scene
    /// can be built, else the reason, which is logged as for an unavailable scene
    /// (the current scene keeps running). Returns the build index.
    static int AddToBuildList(const std::string& name, SceneFactory factory,
                              std::function<std::string()> availability);
    static void ClearBuildList();
    static int sceneCountInBuildSettings();
    /// Name of a build index, or "" when out of range.
    static std::string NameOfBuildIndex(int buildIndex);
    static int BuildIndexOf(const std::string& name);  ///< -1 when missing

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    /// Loading runs over a few frames (headless: a fixed count) with a progress figure.
    /// nullptr (and an error in the log) when the scene is not in the build list.
    /// A newer load request replaces a pending one; the replaced operation
    /// reports isDone with its progress below 1.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    /// The scene objects are created in; null only inside the unload step of a load.
    static Scene* GetActiveScene();

    using SceneLoadedListener = std::function<void(Scene&)>;
    /// Returns an id for RemoveSceneLoaded.
    static int AddSceneLoaded(SceneLoadedListener listener);
    static void RemoveSceneLoaded(int id);

private:
    friend class FrameLoop;
    friend class GameObject;
    static void applyLoad(int buildIndex);
    /// Advances or applies a pending load (start of a frame).
    static void processPendingLoad();
    /// A fresh active scene, no persistent set, empty build list and listeners.
    static void resetScenes();
    static Scene& persistentScene();
    /// Where GameObject::Create puts objects now: the active scene, or the
    /// persistent set while a load swaps scenes.
    static Scene& sceneForNewObjects();
};
