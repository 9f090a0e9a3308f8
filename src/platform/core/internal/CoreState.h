#pragma once
// Shared bookkeeping of the engine core. Only the core's own .cpp files include
// this; game code goes through the public headers.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

class Component;
class EngineSystem;
class Scene;

namespace core_internal {

/// A component as the frame loop sorts it: execution order, then creation order.
struct ComponentEntry {
    int order = 0;
    std::uint64_t creation = 0;
    Component* component = nullptr;
};
inline bool operator<(const ComponentEntry& a, const ComponentEntry& b) {
    return a.order != b.order ? a.order < b.order : a.creation < b.creation;
}

struct TimeState {
    double time = 0.0;          ///< game seconds
    double unscaledTime = 0.0;  ///< real seconds
    double fixedTime = 0.0;     ///< game seconds of the last fixed step
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};
TimeState& timeState();

struct BuildEntry {
    std::string name;
    SceneFactory factory;
    std::string unavailable;  ///< non-empty: the scene cannot be built; why, for the error
    /// Asked when a load is requested (before the current scene goes): "" when
    /// the scene can be built, else why not. Lets a scene read its content late.
    std::function<std::string()> availability;
};

struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> operation;  ///< null for a plain LoadScene
    int framesLoading = 0;
};

struct CoreState {
    // Components the loop calls, sorted; new ones wait in addedComponents until
    // the next pass begins so a pass never sees its list change.
    std::vector<ComponentEntry> components;
    std::vector<ComponentEntry> addedComponents;
    std::vector<ComponentEntry> needsStart;
    /// The first entries of needsStart, sorted, that were in components when
    /// the current pass began (those added since are not walked by it).
    std::size_t waitingInList = 0;
    /// Bumped whenever a component's enabled state or its object's activity
    /// changes; runStarts skips its scan when it and needsStart are as it left them.
    std::uint64_t activationEpoch = 0;
    std::uint64_t scannedEpoch = ~std::uint64_t{0};
    std::size_t scannedWaiting = 0;  ///< needsStart.size() after that scan
    /// The part of components whose class overrides earlyUpdate, fixedUpdate,
    /// update, lateUpdate: a pass walks its own list (same order), not every
    /// component. Indexed by FrameLoop::Pass.
    std::vector<ComponentEntry> passComponents[4];
    std::uint64_t nextCreationIndex = 1;

    // Destroyed this frame; memory goes at the end of the frame.
    std::vector<GameObject*> destroyedObjects;
    std::vector<Component*> destroyedComponents;

    std::vector<EngineSystem*> systems;
    bool systemsDirty = false;
    std::vector<GameObject::Observer*> observers;

    std::vector<BuildEntry> buildList;
    std::unique_ptr<Scene> activeScene;      ///< null while a load swaps scenes
    std::unique_ptr<Scene> persistentScene;  ///< objects kept across loads
    bool swappingScenes = false;             ///< inside the unload step of a load
    bool hasPendingLoad = false;
    PendingLoad pendingLoad;
    std::vector<std::pair<int, SceneManager::SceneLoadedListener>> sceneLoadedListeners;
    int nextListenerId = 1;

    bool quitRequested = false;
    bool quitSent = false;
};
CoreState& state();

}  // namespace core_internal
