/*
 * Keeps idle copies of a template in a list and hands out the one stored last, making a new copy
 * when the list is empty. Switching a handed-out object off is enough to return it: onDisable
 * passes it to saveObjectForLater, which stores it and moves it back under the pool.
 */
#include "objects/PoolManager.h"

#include <algorithm>

#include "platform/core/Log.h"

void PoolableObject::setActive(Transform* parent) {
    gameObject().setActive(true);
    transform().setParent(parent, false);
}

void PoolableObject::onEnable() { onBeingVisible(); }

void PoolableObject::onDisable() {
    if (PoolManager* pool = poolManager.get()) pool->saveObjectForLater(*this);
}

void PoolManager::start() {
    if (started_) return;
    started_ = true;
    for (int i = 0; i < initializedObject; ++i) createNew();
}

void PoolManager::createNew() {
    if (!makeCopy) {
        Log::errorf("PoolManager \"{}\": no template to copy", gameObject().name());
        return;
    }
    GameObject* copy = makeCopy();
    auto* p = copy ? copy->getComponent<PoolableObject>() : nullptr;
    if (!p) {
        Log::errorf("PoolManager \"{}\": its template made no poolable object", gameObject().name());
        return;
    }
    p->poolManager = this;
    copy->setName(copy->name() + " " + std::to_string(pooledObjects.size()));
    ++made_;
    saveObjectForLater(*p);
}

void PoolManager::saveObjectForLater(PoolableObject& obj) {
    // Switching the object off below runs onDisable, which calls this method again. The object is
    // already listed by then, so this check ends the recursion and prevents a double entry.
    for (const Ref<PoolableObject>& r : pooledObjects)
        if (r.get() == &obj) return;
    pooledObjects.emplace_back(&obj);
    if (obj.gameObject().activeSelf()) obj.gameObject().setActive(false);
    obj.transform().setParent(&transform(), false);
}

PoolableObject* PoolManager::retrieveObject() {
    // Objects destroyed behind the pool's back are dropped.
    pooledObjects.erase(std::remove_if(pooledObjects.begin(), pooledObjects.end(),
                                       [](const Ref<PoolableObject>& r) { return !r; }),
                        pooledObjects.end());
    // createNew stores its copy in the list, so the list is still empty only if the template
    // failed; the caller then gets null.
    if (pooledObjects.empty()) createNew();
    if (pooledObjects.empty()) return nullptr;
    PoolableObject* p = pooledObjects.back().get();
    pooledObjects.pop_back();
    return p;
}
