#pragma once
// An object that follows the player and is shown only while the player plays.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Transform;

class PlayerShadow : public Component {
public:
    static PlayerShadow* Instance;
    /// The shadow object's transform (scene data); detached to the scene root when created.
    Ref<Transform> shadowTrans;

    static void PlayerActiveStateChanged(bool val);

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
};
