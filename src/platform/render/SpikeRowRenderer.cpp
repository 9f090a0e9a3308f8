/*
 * Draws a row of triangular teeth in box coordinates that run along the row and out towards the
 * tips, so one set of loops serves all four directions. Outlines and teeth go into a single mesh,
 * flushed once at the end.
 */
#include "SpikeRowRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "ShapeMesh.h"

namespace {
bool sideways(SpikeDirection d) { return d == SpikeDirection::Left || d == SpikeDirection::Right; }
}  // namespace

float SpikeRowRenderer::rowLength() const { return sideways(pointing) ? size.y : size.x; }
float SpikeRowRenderer::toothHeight() const { return sideways(pointing) ? size.x : size.y; }

int SpikeRowRenderer::teeth() const {
    // Negated comparisons also catch NaN, and a zero width never reaches the division.
    if (!(toothWidth > 0.0f) || !(rowLength() > 0.0f)) return 1;
    // Rounds to the nearest count: a row of 3 with teeth of 0.8 gives 3.75, so 4 teeth, each 0.75
    // wide.
    return std::max(1, static_cast<int>(std::lround(rowLength() / toothWidth)));
}

void SpikeRowRenderer::draw(WorldDrawContext& ctx) {
    const ShapeFrame f(ctx, transform(), size);
    if (outsideView(ctx, f.worldCentre, f.worldReach + outlineWidth)) return;
    const int n = teeth();
    const float step = 1.0f / static_cast<float>(n);
    ShapeMesh mesh;
    // Outline: each tooth grown by the outline width, drawn first in the dark colour.
    // (along, out): along the row and towards the tips, each from -0.5 to 0.5 of the box.
    auto at = [&](float along, float out) {
        switch (pointing) {
        case SpikeDirection::Down: return f.at(along, -out);
        case SpikeDirection::Left: return f.at(-out, along);
        case SpikeDirection::Right: return f.at(out, along);
        case SpikeDirection::Up: break;
        }
        return f.at(along, out);
    };
    const bool side = sideways(pointing);
    const float alongPx = side ? f.heightPixels() : f.widthPixels();
    const float outPx = side ? f.widthPixels() : f.heightPixels();
    const float grow = outlineWidth * ctx.pixelsPerUnit;
    if (grow > 0.0f && alongPx > 0.0f && outPx > 0.0f) {
        // Turns the outline's pixels into fractions of the box, separately per axis because the
        // sides differ: 9 pixels on a 90 by 45 box are 0.1 and 0.2.
        const float ga = grow / alongPx, go = grow / outPx;
        for (int i = 0; i < n; ++i) {
            const float a0 = -0.5f + step * static_cast<float>(i);
            mesh.addTriangle(at(a0 - ga, -0.5f - go), at(a0 + step + ga, -0.5f - go), at(a0 + 0.5f * step, 0.5f + go),
                             outlineColor);
        }
    }
    // A second loop, so that no tooth's outline covers its neighbour's fill.
    for (int i = 0; i < n; ++i) {
        const float a0 = -0.5f + step * static_cast<float>(i);
        mesh.addTriangle(at(a0, -0.5f), at(a0 + step, -0.5f), at(a0 + 0.5f * step, 0.5f), color);
    }
    mesh.flush(ctx.device);
}
