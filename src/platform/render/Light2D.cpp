/*
 * Draws a light as an additive triangle fan with an opaque-to-clear falloff from centre to rim. A
 * dynamic light reads its transform on each draw, while a static one uses the pose cached by
 * rebuild(), which start() or the first draw() fills in.
 */
#include "Light2D.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "RenderDevice.h"

Light2D::Light2D() { setSortingOrder(1000); }

void Light2D::start() {
    if (!built_) rebuild();
}

void Light2D::rebuild() {
    builtPosition_ = transform().position();
    const Vector3 s = transform().lossyScale();
    // The larger axis scale keeps the disc round under uneven or mirrored scaling: radius 10 at
    // scale (2, -3) gives 30.
    builtRadius_ = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    built_ = true;
    ++rebuildCount_;
}

void Light2D::draw(WorldDrawContext& ctx) {
    if (kind == LightKind::Static && !built_) rebuild();
    Vector2 centre = builtPosition_;
    float r = builtRadius_;
    if (kind == LightKind::Dynamic) {
        centre = transform().position();
        const Vector3 s = transform().lossyScale();
        r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    if (r <= 0.0f || intensity <= 0.0f) return;
    const int n = std::max(8, segments);
    const Color inner{color.r, color.g, color.b, Mathf::Clamp01(intensity)};
    // The rim keeps the centre's RGB, so only the alpha changes across the disc.
    const Color outer{color.r, color.g, color.b, 0.0f};
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(static_cast<std::size_t>(n + 1));
    idx.reserve(static_cast<std::size_t>(n * 3));
    v.push_back({ctx.worldToDevice.apply(centre), inner, {0.5f, 0.5f}});
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        v.push_back({ctx.worldToDevice.apply(centre + Vector2{std::cos(a), std::sin(a)} * r), outer, {0, 0}});
        // The modulo closes the fan: with 48 segments the last triangle is 0, 48, 1.
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    ctx.device.setBlendMode(BlendMode::Additive);
    ctx.device.drawGeometry(0, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    ctx.device.setBlendMode(BlendMode::Alpha);
}
