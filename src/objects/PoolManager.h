#pragma once
// Reusable objects: a pool makes copies of a template and hands them out last
// in, first out; an object switched off by any means goes back to its pool.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class PoolManager;

class PoolableObject : public Component {
public:
    Ref<PoolManager> poolManager;  ///< set by the pool

    /// Activates the object and moves it under parent, keeping its local values.
    void setActive(Transform* parent);
    /// Runs whenever the object is activated; empty here.
    virtual void onBeingVisible() {}

    void onEnable() override;
    void onDisable() override;
};

class PoolManager : public Component {
public:
    /// Makes one copy of the template: an inactive object carrying a
    /// PoolableObject (or a subclass). Scenes hold no prefab copies, so the
    /// template is the function that builds one.
    std::function<GameObject*()> makeCopy;
    int initializedObject = 10;  ///< copies made when the pool starts
    std::vector<Ref<PoolableObject>> pooledObjects;  ///< idle objects, oldest first

    void start() override;
    /// An idle object (still inactive, still under the pool), made when none is idle.
    PoolableObject* retrieveObject();
    void saveObjectForLater(PoolableObject& obj);
    void createNew();
    /// Copies made so far.
    int made() const { return made_; }

private:
    bool started_ = false;
    int made_ = 0;
};
