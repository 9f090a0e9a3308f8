/*
 * Builds triangles in a shared vertex and index list and sends them to the device in one call.
 * Every shape appends its vertices first and then indices counted from its own first vertex, so
 * shapes can be mixed freely and are listed in the order they were added. The view test and the
 * frame at the end serve renderers: cull in world units first, then place corners in device
 * pixels.
 */
#include "ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "RenderDevice.h"
#include "Renderer.h"

namespace {
constexpr int MIN_SEGMENTS = 8;
constexpr int MAX_SEGMENTS = 96;
}  // namespace

int ShapeMesh::add(Vector2 p, Color c) {
    vertices_.push_back({p, c, {0, 0}});
    return static_cast<int>(vertices_.size()) - 1;
}

void ShapeMesh::addTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const int i = add(a, color);
    add(b, color);
    add(c, color);
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
}

void ShapeMesh::addQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) { addQuad(a, b, c, d, color, color); }

void ShapeMesh::addQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color colorAB, Color colorCD) {
    const int i = add(a, colorAB);
    add(b, colorAB);
    add(c, colorCD);
    add(d, colorCD);
    // Two triangles sharing the diagonal from a to c, so the corners must run around the quad, not
    // across it.
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void ShapeMesh::addPolygon(const std::vector<Vector2>& corners, Color color) {
    if (corners.size() < 3) return;
    const int first = static_cast<int>(vertices_.size());
    for (Vector2 p : corners) add(p, color);
    // Each triangle joins the first corner to one further edge: 5 corners give 3 triangles.
    for (int k = 1; k + 1 < static_cast<int>(corners.size()); ++k)
        indices_.insert(indices_.end(), {first, first + k, first + k + 1});
}

void ShapeMesh::addRing(Vector2 centre, float innerRadius, float outerRadius, int segments, Color color) {
    segments = std::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    const int first = static_cast<int>(vertices_.size());
    for (int k = 0; k < segments; ++k) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        const Vector2 dir{std::cos(a), std::sin(a)};
        add(centre + dir * innerRadius, color);
        add(centre + dir * outerRadius, color);
    }
    for (int k = 0; k < segments; ++k) {
        // Vertices alternate inner, outer, so spoke k starts at first + 2k. The modulo joins the
        // last spoke to the first: with 8 segments, k = 7 pairs offset 14 with offset 0.
        const int i0 = first + 2 * k, i1 = first + 2 * ((k + 1) % segments);
        indices_.insert(indices_.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
    }
}

void ShapeMesh::addDisc(Vector2 centre, float radius, int segments, Color centreColor, Color edgeColor) {
    segments = std::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    const int c = add(centre, centreColor);
    for (int k = 0; k < segments; ++k) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        add(centre + Vector2{std::cos(a), std::sin(a)} * radius, edgeColor);
    }
    // Rim vertices follow the centre at c + 1; the modulo closes the last wedge onto the first rim
    // vertex.
    for (int k = 0; k < segments; ++k) indices_.insert(indices_.end(), {c, c + 1 + k, c + 1 + (k + 1) % segments});
}

void ShapeMesh::clear() {
    vertices_.clear();
    indices_.clear();
}

void ShapeMesh::flush(RenderDevice& device) {
    if (!indices_.empty())
        device.drawGeometry(0, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                            static_cast<int>(indices_.size()));
    clear();
}

int ShapeMesh::segmentsFor(float radiusPixels) {
    // The count grows with the square root of the radius: 50 pixels give ceil(31.4) = 32 segments,
    // while 2 pixels give 7, which is raised to 8.
    const int n = static_cast<int>(std::ceil(Mathf::PI * std::sqrt(std::max(radiusPixels, 0.0f) * 2.0f)));
    return std::clamp(n, MIN_SEGMENTS, MAX_SEGMENTS);
}

bool outsideView(const WorldDrawContext& ctx, Vector2 centre, float reach) {
    return centre.x + reach < ctx.viewMin.x || centre.x - reach > ctx.viewMax.x || centre.y + reach < ctx.viewMin.y ||
           centre.y - reach > ctx.viewMax.y;
}

ShapeFrame::ShapeFrame(const WorldDrawContext& ctx, const Transform& t, Vector2 size) {
    const Transform::PlaneFrame& pf = t.planeFrame();
    const Vector2 o = pf.origin;
    const Vector2 wx = pf.axisX * size.x;
    const Vector2 wy = pf.axisY * size.y;
    worldCentre = o;
    // Half the sum of the side lengths is never less than half a diagonal, even for a skewed box,
    // so culling by it cannot drop a visible corner. A 3 by 4 box gets 3.5, where 2.5 would just
    // do.
    worldReach = 0.5f * (wx.magnitude() + wy.magnitude());
    origin = ctx.worldToDevice.apply(o);
    // The sides are directions, so the map's translation must not be added to them.
    ex = ctx.worldToDevice.applyVector(wx);
    ey = ctx.worldToDevice.applyVector(wy);
}
