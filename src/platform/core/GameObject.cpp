/*
 * Creates game objects, attaches components, and carries activation, layer changes, scene moves
 * and destruction through the object tree. Activation goes through syncEnabled, which compares a
 * component's flags with the callbacks it has had and issues awake, onEnable or onDisable to
 * match. Destroying runs the callbacks at once but only marks and queues the memory, which the
 * frame loop frees at the end of the frame, so pointers held by a running pass stay valid.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/EngineSystem.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/CoreState.h"
#include "platform/core/internal/InvokeScheduler.h"
#include "platform/core/internal/RoutineScheduler.h"

using core_internal::state;

namespace {

void notifyActiveChanged(GameObject& obj) {
    auto observers = state().observers;  // an observer may unregister itself
    for (GameObject::Observer* o : observers)
        if (o) o->onActiveChanged(obj);
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// The scene's list owns the object; the caller gets a borrowed pointer.
GameObject* GameObject::Create(const std::string& name) {
    Scene& scene = SceneManager::sceneForNewObjects();
    auto obj = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = obj.get();
    raw->scene_ = &scene;
    scene.objects_.push_back(std::move(obj));
    return raw;
}

// Can be called repeatedly: awoken_ and enabledCalled_ record what has run, so awake happens once
// and onEnable and onDisable alternate. An enabled component on an inactive object gets nothing;
// when the object is activated it gets awake and onEnable, when deactivated onDisable, and when
// activated again only onEnable.
void GameObject::syncEnabled(Component& c) {
    GameObject* go = c.gameObject_;
    if (!go) return;
    ++core_internal::state().activationEpoch;  // a waiting component may be runnable now
    bool alive = !c.isDestroyed() && !go->isDestroyed();
    if (alive && go->activeInHierarchy_ && !c.awoken_) {
        // Set before the call, so that a nested syncEnabled, for instance from awake changing the
        // object's active state, doesn't run awake again.
        c.awoken_ = true;
        c.awake();
    }
    // awake may have changed anything; read the state again.
    alive = !c.isDestroyed() && !go->isDestroyed();
    bool shouldBeEnabled = alive && c.enabled_ && go->activeInHierarchy_;
    if (shouldBeEnabled && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    } else if (!shouldBeEnabled && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    auto& st = state();
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->creationIndex_ = st.nextCreationIndex++;
    components_.push_back(std::move(c));
    if (raw->hearsContacts()) ++contactListeners_;
    // The same entry goes into two queues: addedComponents feeds the pass lists, needsStart holds
    // the component until its start can run. The creation index comes from a shared counter, so no
    // two entries carry the same one.
    core_internal::ComponentEntry entry{raw->executionOrder(), raw->creationIndex_, raw};
    st.addedComponents.push_back(entry);
    st.needsStart.push_back(entry);
    ++st.activationEpoch;
    // The component stays attached so that it is freed with its object, but it never gets awake or
    // any later callback.
    if (isDestroyed()) {
        Log::warningf("addComponent: \"{}\" is destroyed; the new component is destroyed with it", name_);
        raw->markDestroyed();
        return;
    }
    syncEnabled(*raw);
}

// Lists each parent before its children; refreshHierarchy relies on that order.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_.children_) child->gameObject().collectSubtree(out);
}

void GameObject::refreshHierarchy() {
    std::vector<GameObject*> subtree;
    collectSubtree(subtree);
    // Settle every flag first, so callbacks see a consistent hierarchy.
    std::vector<GameObject*> changed;
    // A parent's flag is settled before its children read it. Switching off a root whose child has
    // activeSelf_ true puts both in changed; a child with activeSelf_ false was inactive already
    // and is left out, so it gets no callbacks.
    for (GameObject* o : subtree) {
        const Transform* parent = o->transform_.parent_;
        bool now = o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.push_back(o);
        }
    }
    for (GameObject* o : changed) {
        // Walked by index with the size read anew each time, because a callback may attach
        // components and reallocate the vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncEnabled(*o->components_[i]);
        if (!o->activeInHierarchy_)
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                core_internal::RoutineScheduler::instance().stopAll(o->components_[i].get());
        notifyActiveChanged(*o);
    }
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isDestroyed()) return;
    refreshHierarchy();
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warningf("setLayer: {} is not a layer number (0..31) for \"{}\"; keeping {}", layer, name_, layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    auto observers = state().observers;
    for (Observer* o : observers)
        if (o) o->onLayerChanged(*this);
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj) {
        Log::warning("Destroy: called with no object");
        return;
    }
    if (obj->isDestroyed()) return;
    auto& st = state();
    std::vector<GameObject*> subtree;
    obj->collectSubtree(subtree);
    // The whole subtree is marked before any callback runs. A nested Destroy on one of these
    // objects then returns early, and syncEnabled sees a dead object and calls onDisable.
    for (GameObject* o : subtree) {
        o->markDestroyed();
        st.destroyedObjects.push_back(o);
    }
    // onDisable everywhere first, then onDestroy, as components may still look at each other.
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) syncEnabled(*o->components_[i]);
    std::vector<EngineSystem*> systems = st.systems;
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Components destroyed on their own earlier, or attached during these callbacks, are
            // already marked and are passed over.
            if (c.isDestroyed()) continue;
            c.markDestroyed();
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.onDisable();
            }
            // A component whose object was never active had no awake, so it gets no onDestroy
            // either.
            if (c.awoken_) c.onDestroy();
            core_internal::InvokeScheduler::instance().cancelAll(&c);
            core_internal::RoutineScheduler::instance().stopAll(&c);
            for (EngineSystem* s : systems)
                if (s) s->onComponentDestroyed(c);
        }
    }
    // Systems hear of an object only after they have heard of the components destroyed across the
    // whole subtree.
    for (GameObject* o : subtree)
        for (EngineSystem* s : systems)
            if (s) s->onObjectDestroyed(*o);
}

void GameObject::Destroy(Component* component) {
    if (!component) {
        Log::warning("Destroy: called with no component");
        return;
    }
    if (component->isDestroyed()) return;
    auto& st = state();
    // Marked first, so a nested Destroy from onDisable or onDestroy returns at the check above and
    // the callbacks run once.
    component->markDestroyed();
    if (component->enabledCalled_) {
        component->enabledCalled_ = false;
        component->onDisable();
    }
    if (component->awoken_) component->onDestroy();
    core_internal::InvokeScheduler::instance().cancelAll(component);
    core_internal::RoutineScheduler::instance().stopAll(component);
    std::vector<EngineSystem*> systems = st.systems;
    for (EngineSystem* s : systems)
        if (s) s->onComponentDestroyed(*component);
    st.destroyedComponents.push_back(component);
}

// Hands ownership from one scene's list to the other. Only the unique_ptr moves, so raw pointers
// to the objects and the parent links between them stay valid.
void GameObject::moveSubtreeTo(Scene& target) {
    std::vector<GameObject*> subtree;
    collectSubtree(subtree);
    for (GameObject* o : subtree) {
        Scene* from = o->scene_;
        if (from == &target) continue;
        auto& list = from->objects_;
        auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
        if (!PELLIMORE_INVARIANT(it != list.end(), "an object is in its scene's list")) continue;
        target.objects_.push_back(std::move(*it));
        // Removes the slot that the move left empty.
        list.erase(it);
        o->scene_ = &target;
    }
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->isDestroyed()) {
        Log::warning("DontDestroyOnLoad: called with no object or a destroyed one");
        return;
    }
    // The whole tree moves, not just the given object: passing a grandchild also keeps its parent,
    // its root and all its siblings.
    GameObject* root = &obj->transform_.root()->gameObject();
    if (root != obj)
        Log::warningf("DontDestroyOnLoad: \"{}\" is not a root object; keeping its root \"{}\"", obj->name_,
                      root->name_);
    root->moveSubtreeTo(SceneManager::persistentScene());
}

namespace {
// Searches the active scene before the persistent one and returns the first match in list order.
// Inactive and destroyed objects are never found.
template <class Pred>
GameObject* findFirst(Pred pred) {
    auto& st = state();
    for (Scene* scene : {st.activeScene.get(), st.persistentScene.get()}) {
        if (!scene) continue;
        for (const auto& o : scene->objects())
            if (!o->isDestroyed() && o->activeInHierarchy() && pred(*o)) return o.get();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    return findFirst([&](const GameObject& o) { return o.name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return findFirst([&](const GameObject& o) { return o.tag() == tag; });
}

void GameObject::AddObserver(Observer* observer) {
    if (!observer) return;
    auto& list = state().observers;
    // An observer registered twice is kept once, so it gets one call per change.
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void GameObject::RemoveObserver(Observer* observer) {
    auto& list = state().observers;
    // Erasing outright works even during a notification, because the notifying functions walk a
    // copy of the list.
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}
