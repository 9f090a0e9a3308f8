#include "BladeBarRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

namespace {
/// Hub radius as a fraction of the core's half thickness.
constexpr float BAR_HUB_FRACTION = 0.5f;
}  // namespace

int BladeBarRenderer::teeth() const {
    const float length = std::max(size.x, size.y);
    const float depth = toothDepth * 0.5f * std::min(size.x, size.y);
    const float width = toothWidthFactor * depth;
    if (!(width > 0.0f) || !(length > 0.0f)) return 1;
    return std::max(1, static_cast<int>(std::lround(length / width)));
}

void BladeBarRenderer::draw(WorldDrawContext& ctx) {
    const ShapeFrame f(ctx, transform(), size);
    if (outsideView(ctx, f.worldCentre, f.worldReach + outlineWidth)) return;
    const bool alongX = size.x >= size.y;
    // (along, across), each from -0.5 to 0.5 of the box: along its longer side and across it.
    auto at = [&](float along, float across) { return alongX ? f.at(along, across) : f.at(across, along); };
    const float alongPx = alongX ? f.widthPixels() : f.heightPixels();
    const float acrossPx = alongX ? f.heightPixels() : f.widthPixels();
    if (!(alongPx > 0.0f) || !(acrossPx > 0.0f)) return;

    const float core = 0.5f * (1.0f - Mathf::Clamp01(toothDepth));  // core's half thickness, box fraction
    const int n = teeth();
    const float step = 1.0f / static_cast<float>(n);
    ShapeMesh mesh;
    // ga, gc: growth along and across (box fractions), for the outline drawn first.
    auto addBar = [&](float ga, float gc, Color col) {
        mesh.addQuad(at(-0.5f - ga, -core - gc), at(0.5f + ga, -core - gc), at(0.5f + ga, core + gc),
                     at(-0.5f - ga, core + gc), col);
        for (int i = 0; i < n; ++i) {
            const float a0 = -0.5f + step * static_cast<float>(i), a1 = a0 + step;
            // Upper edge: each tooth rises towards its far end; the lower edge leans the other way.
            mesh.addTriangle(at(a0 - ga, core), at(a1 + ga, core), at(a1 + ga, 0.5f + gc), col);
            mesh.addTriangle(at(a0 - ga, -core), at(a1 + ga, -core), at(a0 - ga, -0.5f - gc), col);
        }
    };
    const float grow = outlineWidth * ctx.pixelsPerUnit;
    if (grow > 0.0f) addBar(grow / alongPx, grow / acrossPx, outlineColor);
    addBar(0.0f, 0.0f, color);
    const float hub = BAR_HUB_FRACTION * core * acrossPx;
    mesh.addDisc(f.origin, hub, ShapeMesh::segmentsFor(hub), hubColor, hubColor);
    mesh.flush(ctx.device);
}
