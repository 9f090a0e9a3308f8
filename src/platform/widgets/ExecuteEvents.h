#pragma once
// Finding and calling event handlers on objects (used by the event system).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ExecuteEvents {

/// The handlers of type H on obj's enabled components.
template <class H>
std::vector<H*> Handlers(GameObject* obj) {
    std::vector<H*> out;
    if (!obj || obj->isDestroyed() || !obj->activeInHierarchy()) return out;
    for (auto& c : obj->components())
        if (c && !c->isDestroyed() && c->enabled())
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

template <class H>
bool CanHandle(GameObject* obj) { return !Handlers<H>(obj).empty(); }

/// obj itself or its nearest ancestor with a handler of type H; nullptr when none.
template <class H>
GameObject* GetEventHandler(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (CanHandle<H>(o)) return o;
    return nullptr;
}

/// Calls fn on every handler of type H on obj. Returns whether there was one.
template <class H, class Fn>
bool Execute(GameObject* obj, Fn&& fn) {
    auto handlers = Handlers<H>(obj);
    for (H* h : handlers) fn(*h);
    return !handlers.empty();
}

/// Execute on GetEventHandler<H>(obj); returns the object that handled it or nullptr.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* obj, Fn&& fn) {
    GameObject* target = GetEventHandler<H>(obj);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents
