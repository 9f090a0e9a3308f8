/*
 * Builds the star as one indexed triangle list in device pixels and hands it to the render device
 * in a single call. A missing rect, a fully transparent colour or an empty rect returns before any
 * geometry is built. One corner function feeds both forms: a fan around the centre when filled, a
 * closed band of quads when outlined.
 */
#include "platform/widgets/StarShape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/RenderDevice.h"
#include "platform/widgets/RectTransform.h"

namespace {
/// Points of the star; the outline runs through 2 × POINTS corners.
constexpr int POINTS = 5;
constexpr int CORNERS = 2 * POINTS;
}  // namespace

void StarShape::draw(RenderDevice& device, const WidgetDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    const DeviceRect dst = ctx.canvasToDevice(rt->canvasRect());
    const float outer = std::min(dst.width, dst.height) * 0.5f;
    if (outer <= 0.0f) return;
    const Vector2 centre{dst.x + dst.width * 0.5f, dst.y + dst.height * 0.5f};
    // Corner k at angle k·36°, the first point straight up (device y runs down).
    auto corner = [&](int k, float scale) {
        // Even corners are the tips and odd ones the notches; scale shrinks both alike, so the
        // inner copy keeps the star's proportions.
        const float r = (k % 2 == 0 ? outer : outer * innerRatio) * scale;
        const float a = static_cast<float>(k) * Mathf::PI / POINTS;
        return Vector2{centre.x + r * std::sin(a), centre.y - r * std::cos(a)};
    };
    // Sized for the larger need: the fan takes 11 vertices and 30 indices, the band 20 and 60.
    std::array<Vertex, 2 * CORNERS + 1> v{};
    std::array<int, 6 * CORNERS> idx{};
    int n = 0;
    if (outlineWidth <= 0.0f) {
        v[0] = {centre, c, {}};
        for (int k = 0; k < CORNERS; ++k) v[1 + k] = {corner(k, 1.0f), c, {}};
        for (int k = 0; k < CORNERS; ++k) {
            idx[n++] = 0;
            idx[n++] = 1 + k;
            // The modulo closes the fan: k = 9 joins vertex 10 back to vertex 1.
            idx[n++] = 1 + (k + 1) % CORNERS;
        }
        device.drawGeometry(0, v.data(), CORNERS + 1, idx.data(), n);
        return;
    }
    // A band between the star and a smaller copy of it.
    const float inner = std::max(0.0f, 1.0f - outlineWidth);
    // Outer and inner corners alternate. A width of 0.2 puts the inner copy at 0.8; from 1 up it
    // collapses onto the centre and the band fills the star.
    for (int k = 0; k < CORNERS; ++k) {
        v[2 * k] = {corner(k, 1.0f), c, {}};
        v[2 * k + 1] = {corner(k, inner), c, {}};
    }
    for (int k = 0; k < CORNERS; ++k) {
        const int a = 2 * k, b = 2 * k + 1, a2 = 2 * ((k + 1) % CORNERS), b2 = a2 + 1;
        idx[n++] = a;
        idx[n++] = a2;
        idx[n++] = b;
        idx[n++] = b;
        idx[n++] = a2;
        idx[n++] = b2;
    }
    device.drawGeometry(0, v.data(), 2 * CORNERS, idx.data(), n);
}
