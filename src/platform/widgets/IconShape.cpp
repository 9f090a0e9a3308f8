#include "platform/widgets/IconShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/widgets/RectTransform.h"

namespace {
/// Segments of a full circle; at icon sizes (under 100 px) the edge reads round.
constexpr int CIRCLE_SEGMENTS = 28;

/// Triangles gathered for one draw call.
struct Mesh {
    std::vector<Vertex> v;
    std::vector<int> idx;
    Color c;

    void quad(Vector2 a, Vector2 b, Vector2 d, Vector2 e) {
        const int n = static_cast<int>(v.size());
        for (Vector2 p : {a, b, d, e}) v.push_back({p, c, {}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(n + i);
    }
    /// Axis-aligned box from its top-left corner (device y runs down).
    void box(float x, float y, float w, float h) { quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}); }
    /// A band between two circles from angle a0 to a1 (radians, 0 = right, counter-clockwise on screen).
    void arc(Vector2 centre, float inner, float outer, float a0, float a1) {
        const int steps = std::max(2, static_cast<int>(CIRCLE_SEGMENTS * std::fabs(a1 - a0) / (2.0f * Mathf::PI)));
        for (int i = 0; i < steps; ++i) {
            const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
            const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
            auto at = [&](float r, float t) { return Vector2{centre.x + r * std::cos(t), centre.y - r * std::sin(t)}; };
            quad(at(outer, t0), at(outer, t1), at(inner, t1), at(inner, t0));
        }
    }
    void disc(Vector2 centre, float radius) { arc(centre, 0.0f, radius, 0.0f, 2.0f * Mathf::PI); }
};
}  // namespace

void IconShape::draw(RenderDevice& device, const WidgetDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Mesh m;
    m.c = drawColor(ctx.alpha);
    if (m.c.a <= 0.0f) return;
    const DeviceRect dst = ctx.canvasToDevice(rt->canvasRect());
    const float h = std::min(dst.width, dst.height);
    if (h <= 0.0f) return;
    const float cx = dst.x + dst.width * 0.5f, top = dst.y + (dst.height - h) * 0.5f;
    if (kind == Kind::Lock) {
        // Body: the lower 55 %, 80 % wide; shackle: a half ring on top of it.
        const float bodyW = 0.8f * h, bodyH = 0.55f * h, bodyTop = top + h - bodyH;
        m.box(cx - bodyW * 0.5f, bodyTop, bodyW, bodyH);
        const float outer = 0.3f * h, band = 0.1f * h, legs = 0.12f * h;
        const Vector2 centre{cx, bodyTop - legs};
        m.arc(centre, outer - band, outer, 0.0f, Mathf::PI);
        m.box(cx - outer, centre.y, band, legs);
        m.box(cx + outer - band, centre.y, band, legs);
    } else {
        // Glass: a disc in the upper 70 %; neck and two base bands below it.
        const float r = 0.34f * h;
        m.disc({cx, top + r}, r);
        const float neckW = 0.36f * h;
        m.box(cx - neckW * 0.5f, top + 1.6f * r, neckW, 0.14f * h);
        const float baseW = 0.3f * h, band = 0.08f * h;
        m.box(cx - baseW * 0.5f, top + 0.72f * h, baseW, band);
        m.box(cx - baseW * 0.35f, top + 0.72f * h + 1.5f * band, baseW * 0.7f, band);
    }
    device.drawGeometry(0, m.v.data(), static_cast<int>(m.v.size()), m.idx.data(), static_cast<int>(m.idx.size()));
}
