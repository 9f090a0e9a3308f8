#include "app/ProgressField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "levelfiles/LevelFile.h"

namespace {

/// Share of the player's size used to test a cell: a little smaller than the
/// body, so a slot exactly the player's size and a body resting against a wall
/// both count as free.
constexpr float BODY_TEST_SHARE = 0.8f;
/// Share of the player's size a hazard must stay clear of: a little more than
/// the body, since touching a spike's edge kills.
constexpr float HAZARD_TEST_SHARE = 1.1f;
/// Cells searched around a blocked point for a free one (a player pressed into
/// a corner sits at most half its size inside the grid's blocked margin).
constexpr int NEAREST_SEARCH_CELLS = 6;
constexpr float DIAGONAL = 1.41421356f;
/// A flight is followed this long (seconds), in steps of this (seconds): a
/// fall from the top of a screen lasts about 1.4 s; a step of two frames moves
/// at most one cell at a 30 units/s run.
constexpr float FLIGHT_SECONDS = 2.0f;
constexpr float FLIGHT_STEP = 1.0f / 30.0f;

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

/// The axis-aligned bounds of a (possibly turned) rectangle.
Box boundsOf(const LevelObject& o) {
    const float radians = o.rotation * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const float halfW = (o.size.x * c + o.size.y * s) / 2, halfH = (o.size.x * s + o.size.y * c) / 2;
    return {o.center.x - halfW, o.center.y - halfH, o.center.x + halfW, o.center.y + halfH};
}

}  // namespace

float ProgressField::unreachable() { return std::numeric_limits<float>::max(); }

ProgressField::ProgressField(const LevelFile& level, Vector2 body) {
    std::vector<Box> solid, goals, ground, hazards;
    for (const LevelObject& o : level.objects) {
        if (o.className == "Ground" || o.className == "Hazard") solid.push_back(boundsOf(o));
        if (o.className == "Ground") ground.push_back(boundsOf(o));
        if (o.className == "Hazard") hazards.push_back(boundsOf(o));
        if (o.className == "EndPoint") goals.push_back(boundsOf(o));
    }
    // The lowest floor the player can stand on: below it, space with no safe
    // ground under it is a pit or the void under the level, which only leads
    // to a fall.
    auto safeGroundBelow = [&](float x, float y) {
        for (const Box& g : ground) {
            if (x < g.left || x > g.right || g.top > y) continue;
            const Box surface{x - CELL / 2, g.top, x + CELL / 2, g.top + CELL};
            if (std::none_of(hazards.begin(), hazards.end(), [&](const Box& h) { return h.overlaps(surface); }))
                return true;
        }
        return false;
    };
    float lowestFloor = std::numeric_limits<float>::max();
    for (const Box& g : ground)
        for (float x = g.left + CELL / 2; x < g.right && g.top < lowestFloor; x += CELL)
            if (safeGroundBelow(x, g.top)) lowestFloor = g.top;
    float bottom = 0.0f;
    if (const LevelObject* limit = level.first("BottomLimit")) bottom = std::min(bottom, limit->center.y);
    origin_ = {0.0f, bottom};
    cols_ = std::max(1, static_cast<int>(std::ceil(level.width / CELL)));
    rows_ = std::max(1, static_cast<int>(std::ceil((level.height + HEADROOM - bottom) / CELL)));

    const float halfW = body.x * BODY_TEST_SHARE / 2, halfH = body.y * BODY_TEST_SHARE / 2;
    auto cellBox = [&](int cx, int cy) {
        const float x = origin_.x + (static_cast<float>(cx) + 0.5f) * CELL;
        const float y = origin_.y + (static_cast<float>(cy) + 0.5f) * CELL;
        return Box{x - halfW, y - halfH, x + halfW, y + halfH};
    };
    std::vector<bool>& blocked = blocked_;
    blocked.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), false);
    deadly_.assign(blocked.size(), false);
    dist_.assign(blocked.size(), unreachable());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int cy = 0; cy < rows_; ++cy)
        for (int cx = 0; cx < cols_; ++cx) {
            const Box b = cellBox(cx, cy);
            const float x = (b.left + b.right) / 2, y = (b.bottom + b.top) / 2;
            const float grow = (HAZARD_TEST_SHARE - BODY_TEST_SHARE) / 2;
            const Box near{b.left - body.x * grow, b.bottom - body.y * grow, b.right + body.x * grow, b.top + body.y * grow};
            const bool deadly = std::any_of(hazards.begin(), hazards.end(), [&](const Box& h) { return h.overlaps(near); }) ||
                                (y < lowestFloor && !safeGroundBelow(x, y));
            deadly_[static_cast<size_t>(index(cx, cy))] = deadly;
            blocked[static_cast<size_t>(index(cx, cy))] =
                deadly || std::any_of(solid.begin(), solid.end(), [&](const Box& s) { return s.overlaps(b); });
            if (blocked[static_cast<size_t>(index(cx, cy))]) continue;
            if (std::any_of(goals.begin(), goals.end(), [&](const Box& g) { return g.overlaps(b); })) {
                dist_[static_cast<size_t>(index(cx, cy))] = 0.0f;
                open.push({0.0f, index(cx, cy)});
            }
        }
    // Dijkstra over the free cells, 8 neighbours.
    while (!open.empty()) {
        const auto [d, at] = open.top();
        open.pop();
        if (d > dist_[static_cast<size_t>(at)]) continue;
        const int cx = at % cols_, cy = at / cols_;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= cols_ || ny >= rows_) continue;
                const size_t n = static_cast<size_t>(index(nx, ny));
                if (blocked[n]) continue;
                // A diagonal step may not cut the corner of a blocked cell.
                if (dx != 0 && dy != 0 &&
                    (blocked[static_cast<size_t>(index(cx + dx, cy))] || blocked[static_cast<size_t>(index(cx, cy + dy))]))
                    continue;
                const float nd = d + CELL * (dx != 0 && dy != 0 ? DIAGONAL : 1.0f);
                if (nd < dist_[n]) {
                    dist_[n] = nd;
                    open.push({nd, static_cast<int>(n)});
                }
            }
    }
    const LevelObject* start = level.first("PlayerStart");
    // PlayerStart marks the feet (a rectangle: its bottom middle).
    startDistance_ = start ? distance({start->center.x, start->center.y - start->size.y / 2 + body.y / 2}) : unreachable();
}

bool ProgressField::fallsIntoDanger(Vector2 point, Vector2 velocity, float gravity) const {
    for (float t = 0; t < FLIGHT_SECONDS; t += FLIGHT_STEP) {
        point = {point.x + velocity.x * FLIGHT_STEP, point.y + velocity.y * FLIGHT_STEP};
        velocity.y += gravity * FLIGHT_STEP;
        const int cx = static_cast<int>(std::floor((point.x - origin_.x) / CELL));
        const int cy = static_cast<int>(std::floor((point.y - origin_.y) / CELL));
        if (cy < 0) return true;  // below the grid: below the fall line
        if (cx < 0 || cx >= cols_ || cy >= rows_) return false;
        const size_t at = static_cast<size_t>(index(cx, cy));
        if (blocked_[at]) return deadly_[at];
    }
    return false;
}

float ProgressField::distance(Vector2 point) const {
    const int cx = static_cast<int>(std::floor((point.x - origin_.x) / CELL));
    const int cy = static_cast<int>(std::floor((point.y - origin_.y) / CELL));
    float best = unreachable();
    for (int r = 0; r <= NEAREST_SEARCH_CELLS && best == unreachable(); ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;  // the ring at r only
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= cols_ || ny >= rows_) continue;
                const float d = dist_[static_cast<size_t>(index(nx, ny))];
                if (d == unreachable()) continue;
                best = std::min(best, d + CELL * std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            }
    return best;
}
