#pragma once
// Moves the demo's square: the "Horizontal"/"Vertical" actions (arrows, A/D,
// stick, d-pad) or a finger or mouse dragging anywhere on the screen; "Jump"
// puffs particles and plays the "Jump" sound.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ParticleSystem;

class DemoMover : public Component {
public:
    /// World units per second at full stick.
    float speed = 9.0f;
    /// The square stays inside this box (world units).
    Vector2 boundsMin{-15.0f, -8.0f};
    Vector2 boundsMax{7.0f, 8.0f};
    ParticleSystem* puff = nullptr;

    void update() override;

private:
    void clampToBounds();
};
