#include "EdgedBoxRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

void EdgedBoxRenderer::draw(WorldDrawContext& ctx) {
    const ShapeFrame f(ctx, transform(), size);
    if (outsideView(ctx, f.worldCentre, f.worldReach)) return;
    const float wPx = f.widthPixels(), hPx = f.heightPixels();
    if (wPx <= 0.0f || hPx <= 0.0f) return;
    // Band widths as fractions of the box: at least minEdgePixels, at most maxEdgeFraction
    // (but a box too small for both keeps its minimum band), never past the middle.
    auto frac = [&](float units, float sidePx) {
        const float px = std::min(units * ctx.pixelsPerUnit, maxEdgeFraction * sidePx);
        return std::min(0.5f, std::max(px, minEdgePixels) / sidePx);
    };
    const float side = frac(edgeWidth, wPx);
    const float bottom = frac(edgeWidth, hPx);
    const float top = frac(topEdgeWidth, hPx);
    const float l = -0.5f, r = 0.5f, b = -0.5f, t = 0.5f;
    const float li = l + side, ri = r - side, bi = b + bottom, ti = std::max(bi, t - top);

    ShapeMesh mesh;
    mesh.addQuad(f.at(li, ti), f.at(ri, ti), f.at(ri, bi), f.at(li, bi), fillColor);
    mesh.addQuad(f.at(l, t), f.at(r, t), f.at(r, ti), f.at(l, ti), edgeColor);      // top
    mesh.addQuad(f.at(l, bi), f.at(r, bi), f.at(r, b), f.at(l, b), edgeColor);      // bottom
    mesh.addQuad(f.at(l, ti), f.at(li, ti), f.at(li, bi), f.at(l, bi), edgeColor);  // left
    mesh.addQuad(f.at(ri, ti), f.at(r, ti), f.at(r, bi), f.at(ri, bi), edgeColor);  // right
    mesh.flush(ctx.device);
}
