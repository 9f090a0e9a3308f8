/*
 * Collects a scene's parentless objects, skipping destroyed ones that still wait to be freed.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

// Defined here because unique_ptr needs the complete GameObject type to delete it.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->isDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}
