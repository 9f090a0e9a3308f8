#pragma once
// A laser beam filling a box of `size` world units along its longer side: a
// bright core as thick as the box and a soft glow around it, added to the
// picture. The glow breathes a little on game time so the beam reads as live.
#include "Renderer.h"

class LaserBeamRenderer : public Renderer {
public:
    Vector2 size{4.0f, 0.3f};
    Color coreColor{1.0f, 0.9f, 0.95f, 1.0f};
    Color glowColor{1.0f, 0.4f, 0.55f, 0.55f};
    /// Width of the glow on each side of the core, world units.
    float glowWidth = 0.6f;
    /// Part of the glow's alpha that comes and goes (0 = steady, 1 = full flicker).
    float flicker = 0.3f;
    /// Flicker cycles per second.
    float flickerRate = 9.0f;

    void draw(WorldDrawContext& ctx) override;
};
