/*
 * Stores a list of points and draws them as one strip, solid or textured. draw() brings the points
 * to world space, measures the length, gives each point a width, colour and texture coordinate by
 * its distance along the line, and passes them to the polyline builder. The working buffers are
 * shared by the lines drawn on a thread, so their contents mean nothing outside a single draw()
 * call.
 */
#include "LineRenderer.h"

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "PolylineMesh.h"
#include "RenderDevice.h"

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        Log::warningf("LineRenderer: position count must not be negative, got {}", count);
        return;
    }
    positions_.resize(static_cast<std::size_t>(count));
}

Vector3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::warningf("LineRenderer: position {} out of range (count {})", index, positionCount());
        return {};
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::warningf("LineRenderer: position {} out of range (count {})", index, positionCount());
        return;
    }
    positions_[static_cast<std::size_t>(index)] = p;
}

namespace {
/// Buffers every line's drawing reuses: they grow to the longest line once
/// instead of being allocated and grown again for every line every frame.
struct LineScratch {
    std::vector<Vector2> world;
    std::vector<PolylinePoint> points;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};
LineScratch& lineScratch() {
    // One set per thread, so lines drawn on different threads never write to the same buffers.
    // Users have to clear what the previous line left behind.
    thread_local LineScratch s;
    return s;
}
}  // namespace

std::vector<Vector2> LineRenderer::worldPoints() const {
    std::vector<Vector2> out;
    worldPoints(out);
    return out;
}

void LineRenderer::worldPoints(std::vector<Vector2>& out) const {
    out.clear();
    out.reserve(positions_.size());
    for (const Vector3& p : positions_)
        out.push_back(useWorldSpace_ ? Vector2(p) : Vector2(transform().transformPoint(p)));
}

void LineRenderer::draw(WorldDrawContext& ctx) {
    // A single point has no direction to build a strip along.
    if (positions_.size() < 2) return;
    LineScratch& scratch = lineScratch();
    std::vector<Vector2>& world = scratch.world;
    worldPoints(world);
    // The full length has to be known before the first point is emitted, because width and colour
    // are looked up by fraction of it.
    float total = 0.0f;
    for (std::size_t i = 1; i < world.size(); ++i) total += Vector2::Distance(world[i - 1], world[i]);

    std::vector<PolylinePoint>& pts = scratch.points;
    pts.clear();
    pts.reserve(world.size());
    float along = 0.0f;
    for (std::size_t i = 0; i < world.size(); ++i) {
        if (i > 0) along += Vector2::Distance(world[i - 1], world[i]);
        // When all points coincide the length is 0, and t stays 0 instead of dividing by it.
        const float t = total > 0.0f ? along / total : 0.0f;
        const float width = widthAt(t) * ctx.pixelsPerUnit;
        // The last value counts texture repeats: 3 units along with a tile length of 2 and an
        // offset of 0.25 gives 1.75.
        pts.push_back({ctx.worldToDevice.apply(world[i]), width, colorAt(t),
                       along / textureTileLength_ + textureOffset_.x});
    }

    std::vector<Vertex>& vertices = scratch.vertices;
    std::vector<int>& indices = scratch.indices;
    vertices.clear();
    indices.clear();
    if (texturePath_.empty()) {
        buildPolyline(pts, vertices, indices);
        if (!indices.empty())
            ctx.device.drawGeometry(0, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                    static_cast<int>(indices.size()));
        return;
    }
    // A texture id is only valid on the device that issued it, so a changed serial forces a
    // reload. setTexture() forces one too, by zeroing the id.
    if (textureDevice_ != ctx.device.serial() || texture_ == 0) {
        texture_ = ctx.device.loadTexture(Assets::path(texturePath_));
        textureDevice_ = ctx.device.serial();
    }
    // The pieces are appended to the same buffers, so a line crossing many tiles still costs one
    // draw call.
    for (const auto& piece : splitAtTileBoundaries(pts)) buildPolyline(piece, vertices, indices);
    if (!indices.empty())
        ctx.device.drawGeometry(texture_, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                static_cast<int>(indices.size()));
}
