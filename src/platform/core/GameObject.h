#pragma once
// An object in a scene: a name, a tag, a physics layer, a transform and
// components. Created through Scene/GameObject::Create, destroyed with Destroy
// (deferred to the end of the frame; callbacks stop at once).
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Object.h"
#include "Transform.h"

class Scene;

class GameObject : public Object {
public:
    /// Creates an object in the active scene (or the persistent set when the
    /// loop is between scenes). The returned pointer is owned by the scene.
    static GameObject* Create(const std::string& name = "GameObject");
    /// Destroys obj at the end of the frame; its components get onDisable/onDestroy now.
    static void Destroy(GameObject* obj);
    /// Destroys one component (same timing).
    static void Destroy(Component* component);
    /// Keeps obj (a root object) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);
    /// First active object with this name in any loaded scene, or nullptr.
    static GameObject* Find(const std::string& name);
    /// First active object with this tag, or nullptr.
    static GameObject* FindWithTag(const std::string& tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    /// Physics layer number, 0..31 (0 = "Default").
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Runs onEnable/onDisable on the components whose state changes, children included.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    /// Adds a component; awake and onEnable run now if the object is active in the hierarchy.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->passes_ = Component::passesOf<T>();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    /// This object first, then children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Whether any component here (destroyed ones too, until they are freed)
    /// has contact or trigger callbacks: the physics layer skips objects without.
    bool hasContactListeners() const { return contactListeners_ > 0; }

    /// Optional hook the physics layer uses to learn of layer changes and activation.
    struct Observer {
        virtual ~Observer() = default;
        virtual void onLayerChanged(GameObject& obj) {}
        virtual void onActiveChanged(GameObject& obj) {}
    };
    /// Observers hear of every object's layer and activation changes. The
    /// registrant owns the observer and removes it before it dies.
    static void AddObserver(Observer* observer);
    static void RemoveObserver(Observer* observer);

private:
    friend class Scene;
    friend class SceneManager;
    friend class FrameLoop;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> c);
    /// Brings a component's awake/onEnable/onDisable in line with its current state.
    static void syncEnabled(Component& c);
    /// Recomputes activeInHierarchy for this subtree and delivers the callbacks.
    void refreshHierarchy();
    void collectSubtree(std::vector<GameObject*>& out);
    void moveSubtreeTo(Scene& scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  ///< cached; refreshed on setActive/setParent
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int contactListeners_ = 0;  ///< components in components_ that hear contacts
};

template <class T>
T* Component::getComponent() const { return gameObject_->getComponent<T>(); }

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.getChild(i)->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}
