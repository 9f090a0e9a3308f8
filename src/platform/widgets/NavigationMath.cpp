/*
 * Scores candidate rects by how near and how well aligned their centres are, measured from the
 * edge of the starting rect.
 */
#include "platform/widgets/NavigationMath.h"

#include <cmath>

namespace NavigationMath {

Vector2 PointOnRectEdge(const Rect& rect, Vector2 dir) {
    // Also keeps m below from being zero.
    if (dir.sqrMagnitude() == 0.0f) return rect.center();
    // Scale dir so its larger component reaches the edge (a square normalisation).
    float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    Vector2 d{dir.x / m, dir.y / m};
    return {rect.center().x + d.x * rect.width * 0.5f, rect.center().y + d.y * rect.height * 0.5f};
}

int FindInDirection(const Rect& from, Vector2 dir, const std::vector<Rect>& candidates) {
    Vector2 origin = PointOnRectEdge(from, dir);
    int best = -1;
    float bestScore = -INFINITY;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Rect& c = candidates[i];
        Vector2 offset = c.center() - origin;
        float dot = Vector2::Dot(dir, offset);
        // A centre exactly on the origin gives dot 0 and is skipped here, so the division below
        // never sees a zero length.
        if (dot <= 0.0f) continue;
        // Going right, an offset of (100, 0) scores 0.01, while (60, 80), equally far, scores
        // 0.006.
        float score = dot / offset.sqrMagnitude();
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace NavigationMath
