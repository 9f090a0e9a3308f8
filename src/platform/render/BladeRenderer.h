#pragma once
// A spinning toothed disc (a saw blade) centred on its object: `teeth` sharp
// teeth around a disc, a dark outline, and a small hub. It turns on game time,
// so it stops when the game is paused.
#include "Renderer.h"

class BladeRenderer : public Renderer {
public:
    /// Radius to the tips of the teeth, world units.
    float radius = 0.5f;
    int teeth = 10;
    /// Depth of the teeth as a fraction of the radius.
    float toothDepth = 0.32f;
    Color color{1.0f, 0.5f, 0.6f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color hubColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// World units of outline around the blade (0 = none).
    float outlineWidth = 0.12f;
    /// Degrees per second, counter-clockwise; negative turns clockwise.
    float spinSpeed = -360.0f;

    void draw(WorldDrawContext& ctx) override;
};
