#include "BladeRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

namespace {
/// Hub radius as a fraction of the blade's radius.
constexpr float HUB_FRACTION = 0.22f;
/// Fewest teeth that still read as a blade.
constexpr int MIN_TEETH = 3;
/// Teeth start a little inside the disc so no seam shows between them and it.
constexpr float TOOTH_ROOT_OVERLAP = 0.98f;
}  // namespace

void BladeRenderer::draw(WorldDrawContext& ctx) {
    const Transform& t = transform();
    const Vector2 centreWorld = t.position();
    const Vector3 s = t.lossyScale();
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    if (!(r > 0.0f) || outsideView(ctx, centreWorld, r + outlineWidth)) return;
    const Vector2 c = ctx.worldToDevice.apply(centreWorld);
    const float px = ctx.pixelsPerUnit;
    const int n = std::max(MIN_TEETH, teeth);
    const float turn = (ctx.now * spinSpeed + t.eulerAngles().z) * Mathf::Deg2Rad;
    const float tip = r * px, root = r * (1.0f - toothDepth) * px, edge = outlineWidth * px;

    // Each tooth: a slanted triangle from the root circle to its tip, leaning with the spin.
    ShapeMesh mesh;
    auto addBlade = [&](float grow, Color col) {
        const float tipR = tip + grow, rootR = root + grow;
        mesh.addDisc(c, rootR, ShapeMesh::segmentsFor(rootR), col, col);
        for (int i = 0; i < n; ++i) {
            const float a0 = turn + 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            const float a1 = a0 + 2.0f * Mathf::PI / static_cast<float>(n);
            // Device y points down: negate the sine so positive angles turn counter-clockwise on screen.
            auto onCircle = [&](float a, float rad) { return c + Vector2{std::cos(a), -std::sin(a)} * rad; };
            mesh.addTriangle(onCircle(a0, rootR * TOOTH_ROOT_OVERLAP), onCircle(a1, rootR * TOOTH_ROOT_OVERLAP), onCircle(a1, tipR), col);
        }
    };
    if (edge > 0.0f) addBlade(edge, outlineColor);
    addBlade(0.0f, color);
    const float hub = r * HUB_FRACTION * px;
    mesh.addDisc(c, hub, ShapeMesh::segmentsFor(hub), hubColor, hubColor);
    mesh.flush(ctx.device);
}
