/*
 * Builds the marker in device pixels from the object's position and the larger of its x and y
 * scales, then flushes it as one mesh. draw() takes the pulsed ring radius from radiusAt(), while
 * the diamond keeps its resting size. Outlines are added first, beneath the coloured shapes.
 */
#include "BeaconRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

float BeaconRenderer::radiusAt(float t) const {
    if (!(pulsePeriod > 0.0f)) return radius;
    // With the defaults, t = 0.45 is half a period: phase is 1 and the radius 1.12.
    const float phase = 0.5f - 0.5f * std::cos(2.0f * Mathf::PI * t / pulsePeriod);  // 0 … 1 … 0
    return radius * (1.0f + pulseAmount * phase);
}

void BeaconRenderer::draw(WorldDrawContext& ctx) {
    const Transform& t = transform();
    const Vector2 centreWorld = t.position();
    const Vector3 s = t.lossyScale();
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    const float r = radiusAt(ctx.now) * scale;
    if (!(r > 0.0f) || outsideView(ctx, centreWorld, r + outlineWidth)) return;
    const float px = ctx.pixelsPerUnit;
    const Vector2 c = ctx.worldToDevice.apply(centreWorld);
    const float outer = r * px, inner = r * (1.0f - ringWidth) * px, edge = outlineWidth * px;
    const int seg = ShapeMesh::segmentsFor(outer);

    const float d = radius * scale * diamondSize * px;
    const float turn = ctx.now * spinSpeed * Mathf::Deg2Rad;
    auto diamond = [&](float grow, Color col, ShapeMesh& mesh) {
        std::vector<Vector2> pts;
        for (int k = 0; k < 4; ++k) {
            const float a = turn + 0.5f * Mathf::PI * static_cast<float>(k);
            // Device y points down, so the sine is negated to turn counter-clockwise on screen.
            pts.push_back(c + Vector2{std::cos(a), -std::sin(a)} * (d + grow));
        }
        mesh.addPolygon(pts, col);
    };

    ShapeMesh mesh;
    if (edge > 0.0f) {
        // An outline wider than the hole would make the inner radius negative, hence the clamp.
        mesh.addRing(c, std::max(0.0f, inner - edge), outer + edge, seg, outlineColor);
        diamond(edge * std::sqrt(2.0f), outlineColor, mesh);  // a corner's outline reaches √2 further
    }
    mesh.addRing(c, inner, outer, seg, color);
    diamond(0.0f, color, mesh);
    mesh.flush(ctx.device);
}
