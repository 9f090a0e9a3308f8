/*
 * Draws one quad over the whole target in device pixels; y points down, so the corners at y = 0
 * are the top.
 */
#include "GradientBackground.h"

#include "RenderDevice.h"
#include "ShapeMesh.h"

void GradientBackground::draw(WorldDrawContext& ctx) {
    const float w = static_cast<float>(ctx.device.targetWidth());
    const float h = static_cast<float>(ctx.device.targetHeight());
    ShapeMesh mesh;
    mesh.addQuad({0, 0}, {w, 0}, {w, h}, {0, h}, topColor, bottomColor);
    mesh.flush(ctx.device);
}
