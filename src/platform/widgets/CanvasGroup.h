#pragma once
// Fades and locks a whole branch of widgets: alpha multiplies everything drawn
// below, interactable = false disables every selectable below, blocksRaycasts =
// false lets the pointer pass through. Groups nest (values multiply / combine)
// unless ignoreParentGroups is set.
#include "platform/core/Component.h"

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  ///< 0 … 1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the enabled groups' alphas on obj and above.
    static float EffectiveAlpha(const GameObject& obj);
    /// False when an enabled group on obj or above is not interactable.
    static bool AllowsInteraction(const GameObject& obj);
    /// False when an enabled group on obj or above does not block raycasts.
    static bool AllowsRaycasts(const GameObject& obj);
};
