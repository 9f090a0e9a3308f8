#pragma once
// A straight saw bar filling a box of `size` world units: a solid core along
// the box's longer side with slanted teeth on both long edges (leaning opposite
// ways, as on a turning blade), a dark outline and a dark hub at its pivot.
// It turns only with its object, so what is drawn is what kills.
#include "Renderer.h"

class BladeBarRenderer : public Renderer {
public:
    Vector2 size{4.0f, 1.0f};
    Color color{1.0f, 0.5f, 0.6f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color hubColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// World units of outline around the bar (0 = none).
    float outlineWidth = 0.12f;
    /// Depth of the teeth on each edge, as a fraction of half the bar's thickness.
    float toothDepth = 0.4f;
    /// Preferred tooth width as a multiple of the tooth depth; the bar holds a
    /// whole number of teeth (at least one) along each edge.
    float toothWidthFactor = 1.6f;

    /// Teeth drawn along each long edge for the current size.
    int teeth() const;
    void draw(WorldDrawContext& ctx) override;
};
