#pragma once
// A solid box with a lighter band along its inside edges, so that walls and
// floors show their outline against a dark backdrop. The box is `size` world
// units before the object's scale, centred on the object.
#include "Renderer.h"

class EdgedBoxRenderer : public Renderer {
public:
    Vector2 size{1.0f, 1.0f};
    Color fillColor{0.2f, 0.2f, 0.3f, 1.0f};
    Color edgeColor{0.3f, 0.35f, 0.5f, 1.0f};
    /// Width of the band along the sides and bottom, world units.
    float edgeWidth = 0.25f;
    /// Width of the band along the top (the surface the player lands on), world units.
    float topEdgeWidth = 0.4f;
    /// The band is never thinner than this on screen (device pixels), so it stays visible when zoomed out.
    float minEdgePixels = 2.0f;
    /// ... and never more than this part of the box's side, so thin boxes keep their fill.
    float maxEdgeFraction = 0.25f;

    void draw(WorldDrawContext& ctx) override;
};
