#pragma once
// A row of sharp triangles filling a box of `size` world units: their bases
// lie along one edge of the box and their tips touch the opposite edge, in the
// box's own frame (`pointing` Up: bases on the bottom edge). A dark outline keeps each
// tooth apart from whatever lies behind it. With teeth = 1 it is one wedge,
// e.g. the nose of a missile.
#include "Renderer.h"

enum class SpikeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

class SpikeRowRenderer : public Renderer {
public:
    SpikeDirection pointing = SpikeDirection::Up;
    Vector2 size{1.0f, 0.5f};
    Color color{1.0f, 0.5f, 0.6f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// World units of outline around each tooth (0 = none).
    float outlineWidth = 0.12f;
    /// Preferred tooth width, world units; the row holds a whole number of teeth
    /// (at least one) that exactly fill the box.
    float toothWidth = 0.8f;

    /// Length of the row and height of a tooth for the current direction, world units.
    float rowLength() const;
    float toothHeight() const;
    /// Teeth drawn for the current size.
    int teeth() const;
    void draw(WorldDrawContext& ctx) override;
};
