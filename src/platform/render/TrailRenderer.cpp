/*
 * Records where the object has been as timestamped points and turns them into one textured strip
 * per draw. Each late update drops expired points and may append a new one at the back, so the
 * list stays ordered from oldest to newest, which both the expiry scan and the drawing order rely
 * on.
 */
#include "TrailRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "PolylineMesh.h"
#include "RenderDevice.h"

void TrailRenderer::clear() { points_.clear(); }

std::vector<Vector2> TrailRenderer::points() const {
    std::vector<Vector2> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::expire(float now) {
    std::size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].bornAt >= time_) ++dead;
    if (dead > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
}

void TrailRenderer::onEnable() {
    // A trail switched back on does not draw a streak from where it was switched off.
    points_.clear();
}

void TrailRenderer::lateUpdate() {
    const float now = Time::time();
    expire(now);
    // Expiry has already run, so a trail that stops emitting still shortens and vanishes.
    if (!emitting_) return;
    const Vector2 p = transform().position();
    if (points_.empty() || Vector2::Distance(points_.back().position, p) >= minVertexDistance_)
        points_.push_back({p, now});
}

void TrailRenderer::draw(WorldDrawContext& ctx) {
    if (points_.empty() || time_ <= 0.0f) return;
    const Vector2 head = transform().position();
    std::vector<PolylinePoint> pts;
    pts.reserve(points_.size() + 1);
    auto add = [&](Vector2 world, float age) {
        const float t = Mathf::Clamp01(age / time_);  // 0 at the head, 1 at the tail
        const float width = widthAt(t) * ctx.pixelsPerUnit;
        pts.push_back({ctx.worldToDevice.apply(world), width, colorAt(t), t});
    };
    for (const auto& p : points_) add(p.position, ctx.now - p.bornAt);
    // The head goes last with age 0, keeping the strip attached to the object between recorded
    // points.
    add(head, 0.0f);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    buildPolyline(pts, vertices, indices);
    if (!indices.empty())
        ctx.device.drawGeometry(0, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                static_cast<int>(indices.size()));
}
