/*
 * Builds the triangles of a stroke in device pixels. splitAtTileBoundaries() cuts a textured line
 * wherever its u passes a whole number, and buildPolyline() turns a piece into a strip with two
 * vertices per point. The builder appends to the buffers it is given, so several pieces can share
 * one draw call and the caller has to clear them beforehand.
 */
#include "PolylineMesh.h"

#include <algorithm>
#include <cmath>

namespace {
Vector2 perpendicular(Vector2 d) { return {-d.y, d.x}; }

PolylinePoint lerpPoint(const PolylinePoint& a, const PolylinePoint& b, float t) {
    return {Vector2::LerpUnclamped(a.position, b.position, t), a.width + (b.width - a.width) * t,
            Color::Lerp(a.color, b.color, t), a.u + (b.u - a.u) * t};
}
}  // namespace

void buildPolyline(const std::vector<PolylinePoint>& in, std::vector<Vertex>& vertices, std::vector<int>& indices) {
    // Reused between calls: lines and trails are built every frame.
    thread_local std::vector<const PolylinePoint*> pts;
    // The pointers left here refer to the previous call's input, which may be gone, so they are
    // dropped before anything is read.
    pts.clear();
    pts.reserve(in.size());
    for (const auto& p : in) {
        // The distance is squared, so 0.01 means 0.1 pixel. It is measured from the last kept
        // point, so a run of tiny steps still yields a point once they add up.
        if (!pts.empty() && (p.position - pts.back()->position).sqrMagnitude() < 0.01f) continue;
        pts.push_back(&p);
    }
    if (pts.size() < 2) return;
    // Vertices of earlier pieces may already be in the buffer, and this piece's indices have to
    // start after them.
    const int base = static_cast<int>(vertices.size());
    const std::size_t n = pts.size();
    // Room for the whole strip at once (doubling, as several pieces may follow).
    auto makeRoom = [](auto& v, std::size_t more) {
        if (v.capacity() < v.size() + more) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
    };
    makeRoom(vertices, 2 * n);
    makeRoom(indices, 6 * (n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 dirIn = i > 0 ? (pts[i]->position - pts[i - 1]->position).normalized() : Vector2{};
        Vector2 dirOut = i + 1 < n ? (pts[i + 1]->position - pts[i]->position).normalized() : Vector2{};
        // An end point has only one segment; using its direction for both sides gives a square end
        // at plain width.
        if (i == 0) dirIn = dirOut;
        if (i + 1 == n) dirOut = dirIn;
        Vector2 normal = perpendicular(dirIn);
        Vector2 miter = perpendicular((dirIn + dirOut).normalized());
        float scale = 1.0f;
        if (miter.sqrMagnitude() > 0.0f) {
            // The offset grows by 1 / cosHalf so that the edges stay parallel to the segments: a
            // right-angle turn has cosHalf 0.707 and a scale of 1.414. The cap takes over for
            // turns of 120° and more.
            const float cosHalf = Vector2::Dot(miter, normal);
            // Sharp turns would make huge spikes: cap the mitre at twice the width.
            scale = std::fabs(cosHalf) > 0.5f ? 1.0f / cosHalf : (cosHalf >= 0 ? 2.0f : -2.0f);
        } else {
            miter = normal;  // a full turn back: square off
        }
        const Vector2 offset = miter * (pts[i]->width * 0.5f * scale);
        vertices.push_back({pts[i]->position + offset, pts[i]->color, {pts[i]->u, 0.0f}});
        vertices.push_back({pts[i]->position - offset, pts[i]->color, {pts[i]->u, 1.0f}});
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices 2i and 2i + 1 after base. With base 10, segment 1 uses 12 to 15 as
        // triangles 12, 13, 14 and 13, 15, 14.
        const int a = base + static_cast<int>(2 * i);
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

std::vector<std::vector<PolylinePoint>> splitAtTileBoundaries(const std::vector<PolylinePoint>& points) {
    std::vector<std::vector<PolylinePoint>> pieces;
    if (points.size() < 2) return pieces;
    std::vector<PolylinePoint> current;
    auto startPiece = [&](const PolylinePoint& p, float tile) {
        current.clear();
        PolylinePoint q = p;
        q.u -= tile;
        current.push_back(q);
    };
    // Rounding down also suits negative offsets: u -0.25 lies in tile -1 and becomes 0.75 within
    // the piece.
    float tile = std::floor(points[0].u);
    startPiece(points[0], tile);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PolylinePoint& a = points[i - 1];
        const PolylinePoint& b = points[i];
        // Cross every integer u between a and b (u only grows along a line).
        while (b.u > tile + 1.0f && b.u > a.u) {
            // A segment from u 0.5 to 2.5 is cut at t 0.25 and 0.75, giving pieces 0.5 to 1, 0 to
            // 1 and 0 to 0.5. The cut point ends one piece at u 1 and starts the next at u 0, so
            // no gap opens between them.
            const float t = (tile + 1.0f - a.u) / (b.u - a.u);
            PolylinePoint cut = lerpPoint(a, b, t);
            PolylinePoint end = cut;
            end.u = 1.0f;
            current.push_back(end);
            pieces.push_back(current);
            tile += 1.0f;
            startPiece(cut, tile);
        }
        PolylinePoint q = b;
        q.u -= tile;
        current.push_back(q);
    }
    if (current.size() >= 2) pieces.push_back(current);
    return pieces;
}
