#pragma once
// A goal marker centred on its object: a ring that pulses in size and a
// diamond inside it that turns, both on game time. Round and moving, it reads
// apart from square and sharp things even without colour.
#include "Renderer.h"

class BeaconRenderer : public Renderer {
public:
    /// Outer radius of the ring at rest, world units.
    float radius = 1.0f;
    /// Ring thickness as a fraction of the radius.
    float ringWidth = 0.22f;
    Color color{0.25f, 0.85f, 1.0f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// World units of dark outline around ring and diamond (0 = none).
    float outlineWidth = 0.1f;
    /// Seconds of one pulse (grow and back).
    float pulsePeriod = 0.9f;
    /// How much the ring grows at the top of a pulse, as a fraction of the radius.
    float pulseAmount = 0.12f;
    /// Diamond half-diagonal as a fraction of the radius.
    float diamondSize = 0.45f;
    /// Degrees per second the diamond turns.
    float spinSpeed = 120.0f;

    /// Ring radius (world units) at game time t.
    float radiusAt(float t) const;
    void draw(WorldDrawContext& ctx) override;
};
