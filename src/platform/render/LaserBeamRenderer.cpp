/*
 * Draws a rotated box as a beam in two passes: additive quads for the core and a fading band on
 * either side, then the core once more in normal alpha blending. Every corner is derived in device
 * pixels from the same centre line a to b, so the two passes line up. The device is left in Alpha
 * mode.
 */
#include "LaserBeamRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "RenderDevice.h"
#include "ShapeMesh.h"

void LaserBeamRenderer::draw(WorldDrawContext& ctx) {
    const ShapeFrame f(ctx, transform(), size);
    // The glow reaches past the box, so it widens the culling reach; otherwise the halo would
    // vanish while still partly in view.
    if (outsideView(ctx, f.worldCentre, f.worldReach + glowWidth)) return;
    const bool alongX = size.x >= size.y;
    const Vector2 along = alongX ? f.ex : f.ey;      // full length
    const Vector2 across = alongX ? f.ey : f.ex;     // full thickness
    const float thickPx = across.magnitude();
    if (thickPx <= 0.0f) return;
    const Vector2 n = across * (1.0f / thickPx);     // unit normal across the beam
    const Vector2 a = f.origin - along * 0.5f, b = f.origin + along * 0.5f;
    const Vector2 half = n * (0.5f * thickPx);
    const Vector2 glow = n * (0.5f * thickPx + glowWidth * ctx.pixelsPerUnit);

    // The wave runs from 0 to 1, so with flicker 0.3 a glow alpha of 0.55 swings between 0.55 and
    // 0.385.
    const float wave = 0.5f + 0.5f * std::sin(2.0f * Mathf::PI * flickerRate * ctx.now);
    Color g = glowColor;
    g.a *= 1.0f - flicker * wave;
    Color clear = g;
    clear.a = 0.0f;

    ShapeMesh mesh;
    // The glow fades from the core's edge out to nothing on both sides.
    mesh.addQuad(a + half, b + half, b + glow, a + glow, g, clear);
    mesh.addQuad(a - half, b - half, b - glow, a - glow, g, clear);
    mesh.addQuad(a - half, b - half, b + half, a + half, g);
    ctx.device.setBlendMode(BlendMode::Additive);
    mesh.flush(ctx.device);
    ctx.device.setBlendMode(BlendMode::Alpha);
    mesh.addQuad(a - half, b - half, b + half, a + half, coreColor);
    mesh.flush(ctx.device);
}
