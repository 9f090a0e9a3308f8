#pragma once
// Collects filled shapes (triangles, quads, rings, discs) in device pixels and
// hands them to the device as one batch. The shape renderers build on it.
#include <vector>

#include "RenderTypes.h"

class RenderDevice;
struct WorldDrawContext;
class Transform;

class ShapeMesh {
public:
    void addTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    /// Corners in order around the quad.
    void addQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
    /// A quad whose colour blends from edge ab (colorAB) to edge cd (colorCD).
    void addQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color colorAB, Color colorCD);
    /// A convex polygon, corners in order, filled as a fan.
    void addPolygon(const std::vector<Vector2>& corners, Color color);
    /// An annulus between innerRadius and outerRadius (pixels), segments around.
    void addRing(Vector2 centre, float innerRadius, float outerRadius, int segments, Color color);
    /// A disc whose colour blends from centreColor to edgeColor (soft glows).
    void addDisc(Vector2 centre, float radius, int segments, Color centreColor, Color edgeColor);

    bool empty() const { return indices_.empty(); }
    void clear();
    /// Draws everything collected (untextured), then clears.
    void flush(RenderDevice& device);

    /// Segments that keep a circle of this radius (pixels) smooth to about half a pixel.
    static int segmentsFor(float radiusPixels);

private:
    int add(Vector2 p, Color c);
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

/// A renderer's box in device pixels: its object's transform applied to a box of
/// `size` world units. Local coordinates run from -0.5 to 0.5 across each side.
struct ShapeFrame {
    ShapeFrame(const WorldDrawContext& ctx, const Transform& t, Vector2 size);
    Vector2 at(float lx, float ly) const { return origin + ex * lx + ey * ly; }
    Vector2 origin;     ///< centre, device pixels
    Vector2 ex, ey;     ///< the box's full width and height as device vectors
    Vector2 worldCentre;
    float worldReach;   ///< half the box's diagonal, world units (culling)
    float widthPixels() const { return ex.magnitude(); }
    float heightPixels() const { return ey.magnitude(); }
};

/// Whether a shape reaching `reach` world units around centre misses the view.
bool outsideView(const WorldDrawContext& ctx, Vector2 centre, float reach);
