/*
 * Keeps the list of buildable scenes and replaces the active scene with one built from it. A load
 * call checks its target and records a single pending request in the shared core state;
 * processPendingLoad later carries it out through applyLoad, which tears down the old scene, runs
 * the factory and tells the listeners. An asynchronous load first spends a few of those calls
 * raising its progress, then waits until its operation allows activation. During the teardown
 * there is no active scene, and new objects go to the persistent one.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/CoreState.h"

using core_internal::state;

namespace {

/// Frames an asynchronous load spends "loading" before it may activate; the
/// progress figure climbs by an equal share each frame up to 0.9.
constexpr int ASYNC_LOAD_FRAMES = 3;
// Below 1 so that a caller can tell "ready to activate" (0.9) from "finished" (1.0).
constexpr float LOADED_PROGRESS = 0.9f;

const char* const INITIAL_SCENE_NAME = "Untitled";
const char* const PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

// Stores the one pending load, replacing an earlier one. buildIndex has been checked by the
// caller; a null operation means a synchronous load.
void request(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
    auto& st = state();
    if (st.hasPendingLoad) {
        auto& old = st.pendingLoad;
        // Replacing a synchronous request is silent, as it has no operation that somebody could be
        // waiting on.
        if (old.operation && !old.operation->isDone) {
            Log::warningf("LoadScene: the pending load of \"{}\" is replaced by \"{}\"",
                          SceneManager::NameOfBuildIndex(old.buildIndex), SceneManager::NameOfBuildIndex(buildIndex));
            old.operation->isDone = true;  // it will never activate; let waiters move on
        }
    }
    st.hasPendingLoad = true;
    st.pendingLoad = core_internal::PendingLoad{buildIndex, std::move(operation), 0};
}

/// Refuses (with its reason) an index reserved for a scene that cannot be built.
bool checkAvailable(int buildIndex, const char* operation) {
    // The index must lie within the list; checkIndex and indexOfName make sure of that before they
    // call.
    const auto& entry = state().buildList[static_cast<std::size_t>(buildIndex)];
    // A fixed reason comes first; otherwise the availability function is asked on each request, so
    // a scene can become loadable later without being listed again. An entry with neither is
    // available.
    const std::string reason = entry.unavailable.empty() && entry.availability ? entry.availability() : entry.unavailable;
    if (reason.empty()) return true;
    Log::errorf("{}: {}; the current scene keeps running", operation, reason);
    return false;
}

bool checkIndex(int buildIndex, const char* operation) {
    int count = SceneManager::sceneCountInBuildSettings();
    if (buildIndex < 0 || buildIndex >= count) {
        Log::errorf("{}: build index {} is not in the build list ({} scenes); the current scene keeps running",
                    operation, buildIndex, count);
        return false;
    }
    return checkAvailable(buildIndex, operation);
}

// Returns -1 both for an unknown name and for a refused scene, with the reason already logged, so
// callers just test the sign.
int indexOfName(const std::string& name, const char* operation) {
    int index = SceneManager::BuildIndexOf(name);
    if (index < 0)
        Log::errorf("{}: scene \"{}\" is not in the build list; the current scene keeps running", operation, name);
    else if (!checkAvailable(index, operation))
        return -1;
    return index;
}

}  // namespace

// Created on demand with index -1, which no build list entry has. applyLoad destroys the roots of
// the active scene, not of this one, so objects here outlive a load; resetScenes drops them.
Scene& SceneManager::persistentScene() {
    auto& st = state();
    if (!st.persistentScene) {
        st.persistentScene = std::make_unique<Scene>(PERSISTENT_SCENE_NAME, -1);
        st.persistentScene->loaded_ = true;
    }
    return *st.persistentScene;
}

Scene& SceneManager::sceneForNewObjects() {
    auto& st = state();
    if (st.activeScene) return *st.activeScene;
    // Has to come before the last line: during a swap GetActiveScene returns null, which must not
    // be dereferenced.
    if (st.swappingScenes) return persistentScene();
    return *GetActiveScene();
}

// Returns to one empty scene and an empty build list. nextListenerId keeps counting, so an id from
// before the reset cannot remove a listener added after it.
void SceneManager::resetScenes() {
    auto& st = state();
    st.activeScene = std::make_unique<Scene>(INITIAL_SCENE_NAME, -1);
    st.activeScene->loaded_ = true;
    st.persistentScene.reset();
    st.buildList.clear();
    st.hasPendingLoad = false;
    st.pendingLoad = core_internal::PendingLoad{};
    st.sceneLoadedListeners.clear();
}

void SceneManager::processPendingLoad() {
    auto& st = state();
    if (!st.hasPendingLoad) return;
    core_internal::PendingLoad& pending = st.pendingLoad;
    if (pending.operation) {
        // Three calls report 0.3, 0.6 and 0.9 and return. The fourth is the first that can
        // activate, even if activation was allowed from the start.
        if (pending.framesLoading < ASYNC_LOAD_FRAMES) {
            ++pending.framesLoading;
            // The last step lands on 0.9 exactly: callers test for it to open the gate.
            pending.operation->progress = pending.framesLoading == ASYNC_LOAD_FRAMES
                                              ? LOADED_PROGRESS
                                              : LOADED_PROGRESS * static_cast<float>(pending.framesLoading) /
                                                    static_cast<float>(ASYNC_LOAD_FRAMES);
            return;
        }
        // The request stays pending while the gate is shut and is tested again on the next call.
        if (!pending.operation->allowSceneActivation) return;
    }
    // Taken out, and the flag cleared, before the load runs: a factory or listener may request
    // another scene, and that request must survive for the next call.
    core_internal::PendingLoad load = std::move(pending);
    st.hasPendingLoad = false;
    applyLoad(load.buildIndex);
    if (load.operation) {
        // Set after applyLoad, so whoever sees isDone finds the factory and listeners already run.
        // It is also set when applyLoad gives up, which keeps waiters from hanging.
        load.operation->progress = 1.0f;
        load.operation->isDone = true;
    }
}

void SceneManager::applyLoad(int buildIndex) {
    auto& st = state();
    // The index was valid when requested, but the list may have been cleared since. Leaving here
    // keeps the current scene untouched.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(st.buildList.size())) {
        Log::errorf("LoadScene: build index {} vanished from the build list before it loaded", buildIndex);
        return;
    }
    core_internal::BuildEntry entry = st.buildList[static_cast<std::size_t>(buildIndex)];  // the factory may edit the list

    // Unload: everything of the old scene goes; objects made meanwhile join the persistent set.
    std::unique_ptr<Scene> old = std::move(st.activeScene);
    // activeScene is null from here on. The flag sends objects created by destroy callbacks to the
    // persistent scene and keeps GetActiveScene from making an empty one.
    st.swappingScenes = true;
    if (old) {
        // The loop walks a separate list of roots, so callbacks that add objects to the scene do
        // not disturb it.
        for (GameObject* root : old->rootObjects()) GameObject::Destroy(root);
        old->loaded_ = false;
    }
    // Runs while the old Scene still exists and the flag is still set, so code triggered by the
    // freeing can ask for a scene and get the persistent one.
    FrameLoop::freeDestroyed();
    old.reset();
    st.swappingScenes = false;

    st.activeScene = std::make_unique<Scene>(entry.name, buildIndex);
    // Active and marked as loaded before the factory runs, so objects the factory creates land in
    // this scene.
    st.activeScene->loaded_ = true;
    if (entry.factory) entry.factory(*st.activeScene);
    Scene* loaded = st.activeScene.get();
    auto listeners = st.sceneLoadedListeners;  // a listener may remove itself
    // The pointer test skips the remaining listeners once one of them has caused the active scene
    // to be replaced, since loaded may then be freed. A listener removed by another during this
    // round is still called, from the copy.
    for (auto& [id, fn] : listeners)
        if (fn && loaded == st.activeScene.get()) fn(*loaded);
}

int SceneManager::AddToBuildList(const std::string& name, SceneFactory factory) {
    if (name.empty() || !factory) {
        Log::error("AddToBuildList: a scene needs a name and a factory");
        return -1;
    }
    auto& list = state().buildList;
    if (BuildIndexOf(name) >= 0)
        Log::warningf("AddToBuildList: scene \"{}\" is already listed; loading by name finds the first", name);
    // A duplicate name is appended all the same and can be loaded by its index.
    list.push_back({name, std::move(factory), {}, {}});
    return static_cast<int>(list.size()) - 1;
}

int SceneManager::AddToBuildList(const std::string& name, SceneFactory factory,
                                 std::function<std::string()> availability) {
    const int index = AddToBuildList(name, std::move(factory));
    // A refused entry passes its -1 through and the availability function is dropped.
    if (index >= 0) state().buildList[static_cast<std::size_t>(index)].availability = std::move(availability);
    return index;
}

int SceneManager::AddUnavailableToBuildList(const std::string& name, const std::string& reason) {
    auto& list = state().buildList;
    // A non-empty reason is what marks an entry as unavailable, so an empty one gets a default
    // text. The entry takes up an index like the others, which keeps the numbering of later scenes
    // in place.
    list.push_back({name, nullptr, reason.empty() ? "scene \"" + name + "\" cannot be built" : reason, {}});
    return static_cast<int>(list.size()) - 1;
}

// Makes the indices handed out so far invalid. A pending load is kept, and applyLoad checks its
// index again.
void SceneManager::ClearBuildList() { state().buildList.clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(state().buildList.size()); }

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    const auto& list = state().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
    return list[static_cast<std::size_t>(buildIndex)].name;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& list = state().buildList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns before anything is unloaded: the swap waits for processPendingLoad, so the caller can
// finish its work in the current scene.
void SceneManager::LoadScene(const std::string& name) {
    int index = indexOfName(name, "LoadScene");
    if (index >= 0) request(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    if (checkIndex(buildIndex, "LoadScene")) request(buildIndex, nullptr);
}

// Null means the request was refused and logged. Otherwise the operation is shared with the
// pending load, so the caller sees its progress change.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = indexOfName(name, "LoadSceneAsync");
    if (index < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    request(index, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!checkIndex(buildIndex, "LoadSceneAsync")) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    request(buildIndex, op);
    return op;
}

// Null just during the teardown in applyLoad; at other times a missing scene is created.
Scene* SceneManager::GetActiveScene() {
    auto& st = state();
    if (!st.activeScene && !st.swappingScenes) {  // first use: an empty scene to build in
        st.activeScene = std::make_unique<Scene>(INITIAL_SCENE_NAME, -1);
        st.activeScene->loaded_ = true;
    }
    return st.activeScene.get();
}

// Keep the returned id, as RemoveSceneLoaded needs it. Listeners run in the order they were added,
// after the factory; the empty first scene is not announced.
int SceneManager::AddSceneLoaded(SceneLoadedListener listener) {
    auto& st = state();
    int id = st.nextListenerId++;
    st.sceneLoadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    auto& list = state().sceneLoadedListeners;
    // An unknown or already removed id matches nothing and has no effect.
    std::erase_if(list, [id](const auto& p) { return p.first == id; });
}
