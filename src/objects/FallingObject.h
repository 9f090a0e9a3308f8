#pragma once
// A block that shakes when the player touches it and, `delay` seconds later,
// drops 50 units out of the level in 1 s and is gone until the level restarts.
#include "platform/core/Component.h"

class BoxCollider2D;
struct ClassSchema;

class FallingObject : public Component {
public:
    /// Shake: the local y rises this far and back (units), 10 times in 0.1 s each.
    static constexpr float SHAKE_HEIGHT = 0.08f;
    static constexpr float SHAKE_TIME = 0.1f;
    static constexpr int SHAKE_LOOPS = 10;
    /// The fall: this far down (units) in this long (seconds), then as far again out of sight.
    static constexpr float FALL_DISTANCE = 50.0f;
    static constexpr float FALL_TIME = 1.0f;

    float delay = 1.0f;  ///< seconds from the first touch to the fall
    BoxCollider2D* boxColl = nullptr;

    void awake() override;
    void onCollisionEnter2D(const Collision2D& collision) override;
    void fallDown();
    bool isActivated() const { return activated; }

    static ClassSchema levelClass();

private:
    bool activated = false;
};
