#include "platform/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/core/internal/CoreState.h"
#include "platform/core/internal/InvokeScheduler.h"
#include "platform/core/internal/RoutineScheduler.h"

using core_internal::ComponentEntry;
using core_internal::state;
using core_internal::timeState;

namespace {

// A fixed step that is due within this many seconds counts as due: keeps a
// frame delta equal to the fixed step from losing a step to rounding.
constexpr double FIXED_STEP_TOLERANCE = 1e-7;

}  // namespace

core_internal::CoreState& core_internal::state() {
    static CoreState* st = [] {
        auto* s = new CoreState();  // never freed: objects may outlive static destruction order
        return s;
    }();
    return *st;
}

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

// Components ---------------------------------------------------------------------

namespace {

/// Merges sorted entries (those of them whose class overrides a pass in
/// passMask; all with 0) into the sorted list.
void mergeSorted(std::vector<ComponentEntry>& list, const std::vector<ComponentEntry>& added, unsigned passMask,
                 unsigned char (*passesOf)(const Component*)) {
    std::size_t oldSize = list.size();
    for (const ComponentEntry& e : added)
        if (passMask == 0 || (passesOf(e.component) & passMask)) list.push_back(e);
    if (list.size() == oldSize) return;
    if (oldSize > 0 && list[oldSize] < list[oldSize - 1])
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(oldSize), list.end());
}

}  // namespace

unsigned char FrameLoop::passesOf(const Component* c) { return c->passes_; }

void FrameLoop::mergeAddedComponents() {
    auto& st = state();
    if (st.addedComponents.empty()) return;
    auto& added = st.addedComponents;
    std::stable_sort(added.begin(), added.end());
    mergeSorted(st.components, added, 0, passesOf);
    mergeSorted(st.passComponents[static_cast<int>(Pass::Fixed)], added, Component::FIXED_PASS, passesOf);
    mergeSorted(st.passComponents[static_cast<int>(Pass::Update)], added, Component::UPDATE_PASS, passesOf);
    mergeSorted(st.passComponents[static_cast<int>(Pass::Late)], added, Component::LATE_PASS, passesOf);
    mergeSorted(st.passComponents[static_cast<int>(Pass::Early)], added, Component::EARLY_PASS, passesOf);
    added.clear();
}

bool FrameLoop::runnable(const Component* c, const GameObject* go) {
    return c->enabled_ && go->activeInHierarchy_ && !c->isDestroyed() && !go->isDestroyed();
}

void FrameLoop::runStarts() {
    auto& st = state();
    st.waitingInList = 0;
    if (st.needsStart.empty()) return;
    // Components on inactive objects (pooled projectiles) wait pass after pass:
    // when nothing was queued or (de)activated since the last scan, none can start.
    if (st.activationEpoch == st.scannedEpoch && st.needsStart.size() == st.scannedWaiting) {
        st.waitingInList = st.scannedWaiting;
        return;
    }
    // Starts below may activate a component already passed: then the next pass scans again.
    const std::uint64_t epoch = st.activationEpoch;
    std::vector<ComponentEntry> waiting = std::move(st.needsStart);
    st.needsStart.clear();
    // Components on inactive objects (pooled projectiles) wait here pass after
    // pass, already in order: sort only when new ones broke it.
    if (!std::is_sorted(waiting.begin(), waiting.end())) std::stable_sort(waiting.begin(), waiting.end());
    // Those still waiting stay in place (no new list per pass).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const ComponentEntry e = waiting[i];
        Component* c = e.component;
        if (c->isDestroyed() || c->started_) continue;
        if (!runnable(c, c->gameObject_)) {
            waiting[kept++] = e;
            continue;
        }
        c->started_ = true;
        c->start();
    }
    waiting.resize(kept);
    st.waitingInList = kept;
    st.scannedEpoch = epoch;
    st.scannedWaiting = st.needsStart.empty() ? kept : ~std::size_t{0};  // queued during the starts: scan again
    // Components made during these starts were queued meanwhile; keep both.
    waiting.insert(waiting.end(), st.needsStart.begin(), st.needsStart.end());
    st.needsStart = std::move(waiting);
}

void FrameLoop::runPass(Pass pass) {
    mergeAddedComponents();
    runStarts();
    auto& st = state();
    auto& list = st.passComponents[static_cast<int>(pass)];
    // New components wait in addedComponents, and memory is freed only at the
    // end of the frame, so the list and its pointers stay put during the pass.
    const std::size_t count = list.size();
    // Components still waiting for start (objects inactive when the pass began)
    // are walked beside the list, in the same order, so one that becomes active
    // during the pass starts at its place even when it has no callback here.
    // Entries appended to needsStart during the pass are never reached.
    const std::size_t waitingCount = st.waitingInList;
    std::size_t w = 0;
    for (std::size_t i = 0; i < count || w < waitingCount;) {
        if (i == count || (w < waitingCount && st.needsStart[w] < list[i])) {
            Component* c = st.needsStart[w++].component;
            if (!c->started_ && runnable(c, c->gameObject_)) {
                c->started_ = true;
                c->start();
            }
            continue;
        }
        if (w < waitingCount && !(list[i] < st.needsStart[w])) ++w;  // the same component in both
        Component* c = list[i++].component;
        GameObject* go = c->gameObject_;
        if (!runnable(c, go)) continue;
        if (!c->started_) {  // became active during this pass
            c->started_ = true;
            c->start();
            if (!runnable(c, go)) continue;
        }
        switch (pass) {
            case Pass::Early: c->earlyUpdate(); break;
            case Pass::Fixed: c->fixedUpdate(); break;
            case Pass::Update: c->update(); break;
            case Pass::Late: c->lateUpdate(); break;
        }
    }
}

// Systems -----------------------------------------------------------------------

void FrameLoop::addSystem(EngineSystem* system) {
    if (!system) {
        Log::warning("addSystem: called with no system");
        return;
    }
    auto& list = state().systems;
    if (std::find(list.begin(), list.end(), system) != list.end()) {
        Log::warning("addSystem: the system is already registered");
        return;
    }
    list.push_back(system);
    state().systemsDirty = true;
}

void FrameLoop::removeSystem(EngineSystem* system) {
    auto& list = state().systems;
    // Null it rather than erase: the loop may be walking the list right now.
    for (EngineSystem*& s : list)
        if (s == system) s = nullptr;
    state().systemsDirty = true;
}

void FrameLoop::sortSystems() {
    auto& st = state();
    if (!st.systemsDirty) return;
    std::erase(st.systems, nullptr);
    std::stable_sort(st.systems.begin(), st.systems.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->systemOrder() < b->systemOrder(); });
    st.systemsDirty = false;
}

// The frame -----------------------------------------------------------------------

bool FrameLoop::runFrame(float realDelta) {
    auto& st = state();
    auto& t = timeState();
    if (st.quitRequested) return false;
    if (!(realDelta >= 0.0f) || !std::isfinite(realDelta)) {
        Log::warningf("runFrame: frame delta {} is not a number of seconds; using 0", realDelta);
        realDelta = 0.0f;
    }

    float unscaled = std::min(realDelta, t.maximumDeltaTime);
    ++t.frameCount;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    SceneManager::processPendingLoad();
    sortSystems();

    // 1. Input.
    for (std::size_t i = 0; i < st.systems.size(); ++i)
        if (EngineSystem* s = st.systems[i]; s && !s->pollEvents()) st.quitRequested = true;
    runPass(Pass::Early);

    // 2. Fixed steps on game time.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + FIXED_STEP_TOLERANCE) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runPass(Pass::Fixed);
        for (std::size_t i = 0; i < st.systems.size(); ++i)
            if (EngineSystem* s = st.systems[i]) s->fixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. Updates.
    runPass(Pass::Update);

    // 4. Delayed calls, routines, tweens.
    core_internal::InvokeScheduler::instance().runDue();
    core_internal::RoutineScheduler::instance().runPass(false);
    Tweens::Update(t.deltaTime, t.unscaledDeltaTime);

    // 5. Late updates.
    runPass(Pass::Late);

    // 6. Render, end of frame.
    for (std::size_t i = 0; i < st.systems.size(); ++i)
        if (EngineSystem* s = st.systems[i]) s->beforeRender();
    if (renderingEnabled_)
        for (std::size_t i = 0; i < st.systems.size(); ++i)
            if (EngineSystem* s = st.systems[i]) s->render();
    core_internal::RoutineScheduler::instance().runPass(true);
    freeDestroyed();

    return !st.quitRequested;
}

void FrameLoop::runFrames(int count, float realDelta) {
    for (int i = 0; i < count; ++i)
        if (!runFrame(realDelta)) return;
}

void FrameLoop::freeDestroyed() {
    auto& st = state();
    if (st.destroyedObjects.empty() && st.destroyedComponents.empty()) return;
    auto gone = [](const ComponentEntry& e) { return e.component->isDestroyed(); };
    std::erase_if(st.components, gone);
    for (auto& passList : st.passComponents) std::erase_if(passList, gone);
    std::erase_if(st.addedComponents, gone);
    std::erase_if(st.needsStart, gone);
    ++st.activationEpoch;
    st.waitingInList = 0;

    // Components destroyed on their own (their object lives on).
    std::vector<Component*> components = std::move(st.destroyedComponents);
    st.destroyedComponents.clear();
    for (Component* c : components) {
        GameObject* go = c->gameObject_;
        if (go->isDestroyed()) continue;  // freed with its object below
        const bool hears = c->hearsContacts();
        if (std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; }) > 0 &&
            hears)
            --go->contactListeners_;
    }

    std::vector<GameObject*> objects = std::move(st.destroyedObjects);
    st.destroyedObjects.clear();
    std::vector<Scene*> scenes;
    for (GameObject* o : objects) {
        Transform* parent = o->transform_.parent_;
        if (parent && !parent->gameObject().isDestroyed()) parent->detachChild(&o->transform_);
        if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end()) scenes.push_back(o->scene_);
    }
    for (Scene* scene : scenes)
        std::erase_if(scene->objects_, [](const std::unique_ptr<GameObject>& p) { return p->isDestroyed(); });
}

// Application events ----------------------------------------------------------------

namespace {
std::vector<Component*> liveComponents() {
    auto& st = state();
    std::vector<ComponentEntry> all = st.components;
    all.insert(all.end(), st.addedComponents.begin(), st.addedComponents.end());
    std::stable_sort(all.begin(), all.end());
    std::vector<Component*> out;
    out.reserve(all.size());
    for (const ComponentEntry& e : all) out.push_back(e.component);
    return out;
}
}  // namespace

void FrameLoop::sendApplicationPause(bool paused) {
    for (Component* c : liveComponents())
        if (c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void FrameLoop::sendApplicationQuit() {
    auto& st = state();
    if (st.quitSent) return;
    st.quitSent = true;
    for (Component* c : liveComponents())
        if (c->isActiveAndEnabled()) c->onApplicationQuit();
}

// Tear-down ------------------------------------------------------------------------

void FrameLoop::destroyAllObjects() {
    auto& st = state();
    for (Scene* scene : {st.activeScene.get(), st.persistentScene.get()}) {
        if (!scene) continue;
        for (GameObject* root : scene->rootObjects()) GameObject::Destroy(root);
    }
    freeDestroyed();
}

void FrameLoop::shutdown() {
    sendApplicationQuit();
    destroyAllObjects();
    Tweens::KillAll(false);
    core_internal::RoutineScheduler::instance().clear();
    core_internal::InvokeScheduler::instance().clear();
}

void FrameLoop::resetForTests() {
    destroyAllObjects();
    Tweens::KillAll(false);
    core_internal::RoutineScheduler::instance().clear();
    core_internal::InvokeScheduler::instance().clear();
    auto& st = state();
    st.components.clear();
    st.addedComponents.clear();
    st.needsStart.clear();
    st.waitingInList = 0;
    for (auto& passList : st.passComponents) passList.clear();
    st.destroyedObjects.clear();
    st.destroyedComponents.clear();
    st.systems.clear();
    st.systemsDirty = false;
    st.observers.clear();
    st.quitRequested = false;
    st.quitSent = false;
    SceneManager::resetScenes();
    Time::reset();
    // renderingEnabled_ stays: it belongs to whoever drives the loop (a HeadlessDriver).
}

void Application::Quit() { state().quitRequested = true; }
bool Application::quitRequested() { return state().quitRequested; }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration frameLoopStatics(
    "FrameLoop", [] { FrameLoop::instance().resetForTests(); }, StaticState::Phase::Objects);
}  // namespace
