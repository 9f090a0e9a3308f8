#include "SpriteRenderer.h"

#include <cmath>

#include "Assets.h"
#include "platform/core/GameObject.h"
#include "RenderDevice.h"

namespace {
constexpr int CIRCLE_SEGMENTS = 32;

/// Unit circle points, computed once.
const Vector2* circlePoints() {
    static Vector2 pts[CIRCLE_SEGMENTS];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / CIRCLE_SEGMENTS;
            pts[i] = {0.5f * std::cos(a), 0.5f * std::sin(a)};
        }
        made = true;
    }
    return pts;
}
}  // namespace

void SpriteRenderer::setImage(const std::string& path) {
    imagePath_ = path;
    shape_ = SpriteShape::Image;
    texture_ = 0;
    textureDevice_ = 0;
}

void SpriteRenderer::draw(WorldDrawContext& ctx) {
    const Transform& t = transform();
    const Vector2 origin = t.transformPoint({0, 0, 0});
    const Vector2 ex = Vector2(t.transformPoint({size_.x * (flipX_ ? -1.0f : 1.0f), 0, 0})) - origin;
    const Vector2 ey = Vector2(t.transformPoint({0, size_.y * (flipY_ ? -1.0f : 1.0f), 0})) - origin;

    // Cull against the view box.
    const float reach = std::fabs(ex.x) + std::fabs(ey.x) + std::fabs(ex.y) + std::fabs(ey.y);
    if (origin.x + reach < ctx.viewMin.x || origin.x - reach > ctx.viewMax.x || origin.y + reach < ctx.viewMin.y ||
        origin.y - reach > ctx.viewMax.y)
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
        Vertex v[CIRCLE_SEGMENTS + 1];
        int idx[CIRCLE_SEGMENTS * 3];
        const Vector2* pts = circlePoints();
        v[0] = {at(0, 0), color_, {0.5f, 0.5f}};
        for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
            v[i + 1] = {at(pts[i].x, pts[i].y), color_, {pts[i].x + 0.5f, 0.5f - pts[i].y}};
            idx[i * 3] = 0;
            idx[i * 3 + 1] = i + 1;
            idx[i * 3 + 2] = (i + 1) % CIRCLE_SEGMENTS + 1;
        }
        ctx.device.drawGeometry(0, v, CIRCLE_SEGMENTS + 1, idx, CIRCLE_SEGMENTS * 3);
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
