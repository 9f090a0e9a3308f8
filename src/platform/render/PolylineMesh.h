#pragma once
// Turns a polyline with per-point width and colour into device triangles (a strip
// of quads with mitred joints). Shared by the line and trail renderers.
#include <vector>

#include "RenderTypes.h"

struct PolylinePoint {
    Vector2 position;  ///< device pixels
    float width;       ///< device pixels
    Color color;
    float u;           ///< texture coordinate along the line
};

/// Appends the strip's vertices and indices. Points closer than a tenth of a pixel
/// to the previous one are skipped. Fewer than two points draw nothing.
void buildPolyline(const std::vector<PolylinePoint>& points, std::vector<Vertex>& vertices,
                   std::vector<int>& indices);

/// Splits the points so that no segment crosses an integer u (device textures do
/// not repeat), and makes u fractional within each piece. Each piece is drawn alone.
std::vector<std::vector<PolylinePoint>> splitAtTileBoundaries(const std::vector<PolylinePoint>& points);
