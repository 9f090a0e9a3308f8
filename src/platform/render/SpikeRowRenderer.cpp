#include "SpikeRowRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

int SpikeRowRenderer::teeth() const {
    if (!(toothWidth > 0.0f) || !(size.x > 0.0f)) return 1;
    return std::max(1, static_cast<int>(std::lround(size.x / toothWidth)));
}

void SpikeRowRenderer::draw(WorldDrawContext& ctx) {
    const ShapeFrame f(ctx, transform(), size);
    if (outsideView(ctx, f.worldCentre, f.worldReach + outlineWidth)) return;
    const int n = teeth();
    const float step = 1.0f / static_cast<float>(n);
    ShapeMesh mesh;
    // Outline: each tooth grown by the outline width, drawn first in the dark colour.
    const float wPx = f.widthPixels(), hPx = f.heightPixels();
    const float grow = outlineWidth * ctx.pixelsPerUnit;
    if (grow > 0.0f && wPx > 0.0f && hPx > 0.0f) {
        const float gx = grow / wPx, gy = grow / hPx;
        for (int i = 0; i < n; ++i) {
            const float x0 = -0.5f + step * static_cast<float>(i);
            mesh.addTriangle(f.at(x0 - gx, -0.5f - gy), f.at(x0 + step + gx, -0.5f - gy),
                             f.at(x0 + 0.5f * step, 0.5f + gy), outlineColor);
        }
    }
    for (int i = 0; i < n; ++i) {
        const float x0 = -0.5f + step * static_cast<float>(i);
        mesh.addTriangle(f.at(x0, -0.5f), f.at(x0 + step, -0.5f), f.at(x0 + 0.5f * step, 0.5f), color);
    }
    mesh.flush(ctx.device);
}
