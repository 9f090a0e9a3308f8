#include "SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "RenderDevice.h"

namespace {
constexpr int MAX_CIRCLE_SEGMENTS = 64;
constexpr int MIN_CIRCLE_SEGMENTS = 8;

/// Points of a circle of diameter 1 with n segments (n in [MIN, MAX]), computed once per n.
const Vector2* circlePoints(int n) {
    static Vector2 pts[MAX_CIRCLE_SEGMENTS + 1][MAX_CIRCLE_SEGMENTS];
    static bool made[MAX_CIRCLE_SEGMENTS + 1] = {};
    if (!made[n]) {
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            pts[n][i] = {0.5f * std::cos(a), 0.5f * std::sin(a)};
        }
        made[n] = true;
    }
    return pts[n];
}

/// Triangle indices of the zigzag strip across an n-gon (n - 2 triangles), made once per n.
const int* circleStrip(int n) {
    static int idx[MAX_CIRCLE_SEGMENTS + 1][(MAX_CIRCLE_SEGMENTS - 2) * 3];
    static bool made[MAX_CIRCLE_SEGMENTS + 1] = {};
    if (!made[n]) {
        int strip[MAX_CIRCLE_SEGMENTS];  // 0, 1, n-1, 2, n-2, ...
        for (int k = 0, lo = 0, hi = n; k < n; ++k) strip[k] = k % 2 == 1 ? ++lo : (k == 0 ? 0 : --hi);
        for (int k = 0; k < n - 2; ++k) {
            idx[n][k * 3] = strip[k];
            idx[n][k * 3 + 1] = strip[k + 1];
            idx[n][k * 3 + 2] = strip[k + 2];
        }
        made[n] = true;
    }
    return idx[n];
}

/// Enough segments that the edge strays less than about half a pixel from the circle.
int segmentsFor(float radiusPixels) {
    const int n = static_cast<int>(std::ceil(Mathf::PI * std::sqrt(std::max(radiusPixels, 0.0f) * 2.0f)));
    return std::clamp(n, MIN_CIRCLE_SEGMENTS, MAX_CIRCLE_SEGMENTS);
}
}  // namespace

void SpriteRenderer::setImage(const std::string& path) {
    imagePath_ = path;
    shape_ = SpriteShape::Image;
    texture_ = 0;
    textureDevice_ = 0;
}

void SpriteRenderer::draw(WorldDrawContext& ctx) {
    const Transform::PlaneFrame& t = transform().planeFrame();
    const Vector2 origin = t.origin;
    const Vector2 ex = t.axisX * (size_.x * (flipX_ ? -1.0f : 1.0f));
    const Vector2 ey = t.axisY * (size_.y * (flipY_ ? -1.0f : 1.0f));

    // Cull against the view box: every shape lies inside the sprite's (rotated) box.
    const float reachX = 0.5f * (std::fabs(ex.x) + std::fabs(ey.x));
    const float reachY = 0.5f * (std::fabs(ex.y) + std::fabs(ey.y));
    if (origin.x + reachX < ctx.viewMin.x || origin.x - reachX > ctx.viewMax.x || origin.y + reachY < ctx.viewMin.y ||
        origin.y - reachY > ctx.viewMax.y)
        return;

    const Affine2D& m = ctx.worldToDevice;
    auto at = [&](float lx, float ly) { return m.apply(origin + ex * lx + ey * ly); };

    switch (shape_) {
    case SpriteShape::Rectangle: {
        const Vertex v[4] = {{at(-0.5f, 0.5f), color_, {0, 0}}, {at(0.5f, 0.5f), color_, {1, 0}},
                             {at(0.5f, -0.5f), color_, {1, 1}}, {at(-0.5f, -0.5f), color_, {0, 1}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        ctx.device.drawGeometry(0, v, 4, idx, 6);
        break;
    }
    case SpriteShape::Triangle: {
        const Vertex v[3] = {{at(0.0f, 0.5f), color_, {0.5f, 0}}, {at(0.5f, -0.5f), color_, {1, 1}},
                             {at(-0.5f, -0.5f), color_, {0, 1}}};
        static const int idx[3] = {0, 1, 2};
        ctx.device.drawGeometry(0, v, 3, idx, 3);
        break;
    }
    case SpriteShape::Circle: {
        const float radiusPx = 0.5f * std::max(ex.magnitude(), ey.magnitude()) * ctx.pixelsPerUnit;
        // Where the device has a disc image for this size, one quad replaces the
        // polygon's many triangles, with a smooth edge.
        DeviceRect uv;
        if (const TextureId disc = ctx.device.discTexture(2.0f * radiusPx, uv)) {
            const Vertex v[4] = {{at(-0.5f, 0.5f), color_, {uv.xMin(), uv.yMin()}},
                                 {at(0.5f, 0.5f), color_, {uv.xMax(), uv.yMin()}},
                                 {at(0.5f, -0.5f), color_, {uv.xMax(), uv.yMax()}},
                                 {at(-0.5f, -0.5f), color_, {uv.xMin(), uv.yMax()}}};
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            ctx.device.drawGeometry(disc, v, 4, idx, 6);
            break;
        }
        const int n = segmentsFor(radiusPx);
        // A strip zigzagging across the polygon: n - 2 triangles cover the same
        // polygon (and so the same pixels) as n from the centre, and none is a
        // long sliver (rasterisers that walk each triangle's box pay for those).
        // Only the n vertices used are written (a zeroed array of the largest
        // circle cost more than the circle itself).
        union Scratch {
            Scratch() {}
            Vertex v[MAX_CIRCLE_SEGMENTS];
        } scratch;
        Vertex* v = scratch.v;
        const Vector2* pts = circlePoints(n);
        for (int i = 0; i < n; ++i) v[i] = {at(pts[i].x, pts[i].y), color_, {pts[i].x + 0.5f, 0.5f - pts[i].y}};
        ctx.device.drawGeometry(0, v, n, circleStrip(n), (n - 2) * 3);
        break;
    }
    case SpriteShape::Image: {
        if (textureDevice_ != ctx.device.serial() || texture_ == 0) {
            texture_ = ctx.device.loadTexture(Assets::path(imagePath_));
            textureDevice_ = ctx.device.serial();
        }
        const Vertex v[4] = {{at(-0.5f, 0.5f), color_, {0, 0}}, {at(0.5f, 0.5f), color_, {1, 0}},
                             {at(0.5f, -0.5f), color_, {1, 1}}, {at(-0.5f, -0.5f), color_, {0, 1}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        ctx.device.drawGeometry(texture_, v, 4, idx, 6);
        break;
    }
    }
}
