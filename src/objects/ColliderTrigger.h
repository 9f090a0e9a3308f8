#pragma once
// A relay: the player touching or entering its box fires one event list, the
// player leaving it fires another. Bodies without the tag "Player" fire nothing.
#include "objects/SceneEvent.h"
#include "platform/core/Component.h"

struct ClassSchema;

class ColliderTrigger : public Component {
public:
    SceneEvent triggerEvent;
    SceneEvent triggerExitEvent;

    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionExit2D(const Collision2D& collision) override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    static ClassSchema levelClass();
};
