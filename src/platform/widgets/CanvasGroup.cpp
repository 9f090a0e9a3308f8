/*
 * Walks from an object up through its parents and folds the enabled groups it meets into one alpha
 * or one yes/no answer; with no group the answers are 1 and true.
 */
#include "platform/widgets/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace {
template <class Fn>
void forEachGroup(const GameObject& obj, Fn&& fn) {
    // A group with ignoreParentGroups ends the walk after its own object, so its siblings there
    // still count. Alphas 0.5 and 0.5 give 0.25, or 0.5 if the lower one ignores its parents.
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    forEachGroup(obj, [&](CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool ok = true;
    forEachGroup(obj, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool ok = true;
    forEachGroup(obj, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}
