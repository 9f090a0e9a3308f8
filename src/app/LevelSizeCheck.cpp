/*
 * Scans a loaded level for pieces that are out of scale with the player and returns one message
 * for each, in file and object terms. Hazards are judged by their shorter side alone. Ground is
 * first reduced to axis-aligned boxes, then compared pair by pair for slots the player could not
 * fit through, and a slot whose middle lies in a third box is dropped. Nothing is kept between
 * calls, and the level is only read.
 */
#include "app/LevelSizeCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "levelfiles/LevelFile.h"

namespace LevelSizeCheck {
namespace {

/// Boxes closer than this (units) count as touching: Tiled rounds to 1/1000 of a pixel.
constexpr float TOUCHING = 0.001f;
/// Degrees; a box turned by a multiple of it stays axis-aligned.
constexpr float QUARTER_TURN = 90.0f;

// The pointer is borrowed from the level and doubles as the box's identity when a pair is left out
// of the filled test.
struct Box {
    const LevelObject* object;
    Vector2 min, max;
};

// Both ends of the remainder are tested because an angle just short of a quarter turn leaves
// nearly 90: 89.9995 passes through the second comparison.
bool axisAligned(const LevelObject& o) {
    const float rest = std::fmod(std::fabs(o.rotation), QUARTER_TURN);
    return rest < TOUCHING || QUARTER_TURN - rest < TOUCHING;
}

Box boxOf(const LevelObject& o) {
    // A quarter turn swaps the sides (other angles are left out of the gap test).
    const bool quarter = std::lround(o.rotation / QUARTER_TURN) % 2 != 0;
    // The test against 0 also covers negative turns: -90 gives -1 % 2 = -1, so the sides still
    // swap.
    const Vector2 half = quarter ? Vector2{o.size.y * 0.5f, o.size.x * 0.5f} : o.size * 0.5f;
    return {&o, o.center - half, o.center + half};
}

/// Another solid box covers the middle of the slot, so the slot is not open.
bool filled(const std::vector<Box>& solids, Vector2 slotMin, Vector2 slotMax, const Box& a, const Box& b) {
    const Vector2 mid = (slotMin + slotMax) * 0.5f;
    for (const Box& c : solids) {
        if (c.object == a.object || c.object == b.object) continue;
        if (mid.x > c.min.x && mid.x < c.max.x && mid.y > c.min.y && mid.y < c.max.y) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> warnings(const LevelFile& level, Vector2 playerSize) {
    std::vector<std::string> out;
    // For a player 2 units tall the limit is 0.6; a hazard of exactly that thickness passes.
    const float minThickness = MIN_HAZARD_THICKNESS * playerSize.y;
    for (const LevelObject* h : level.all("Hazard")) {
        const float thin = std::min(h->size.x, h->size.y);
        if (h->point || thin >= minThickness) continue;
        out.push_back(fmt::format("{}: {} is {:g} units thin, under {:g} ({:g} player heights): too thin to read as a hazard",
                                  level.file, h->describe(), thin, minThickness, MIN_HAZARD_THICKNESS));
    }

    std::vector<Box> solids;
    for (const LevelObject* g : level.all("Ground"))
        if (!g->point && axisAligned(*g)) solids.push_back(boxOf(*g));
    for (size_t i = 0; i < solids.size(); ++i) {
        for (size_t j = i + 1; j < solids.size(); ++j) {
            const Box& a = solids[i];
            const Box& b = solids[j];
            // Each gap is the overlap negated: spans 0 to 4 and 5 to 9 give overlap -1 and gap 1.
            // So at most one branch below can hold, and boxes apart on both axes match neither.
            const float overlapX = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
            const float overlapY = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
            const float gapX = std::max(a.min.x, b.min.x) - std::min(a.max.x, b.max.x);
            const float gapY = std::max(a.min.y, b.min.y) - std::min(a.max.y, b.max.y);
            // Side by side with a slot between them, or one above the other.
            if (overlapY > TOUCHING && gapX > TOUCHING && gapX < playerSize.x) {
                const Vector2 slotMin{std::min(a.max.x, b.max.x), std::max(a.min.y, b.min.y)};
                const Vector2 slotMax{std::max(a.min.x, b.min.x), std::min(a.max.y, b.max.y)};
                if (!filled(solids, slotMin, slotMax, a, b))
                    out.push_back(fmt::format("{}: {} and {} leave a gap {:g} units wide, narrower than the player ({:g})",
                                              level.file, a.object->describe(), b.object->describe(), gapX, playerSize.x));
            } else if (overlapX > TOUCHING && gapY > TOUCHING && gapY < playerSize.y) {
                // The slot spans the shared width, from the lower box's top to the upper box's
                // bottom.
                const Vector2 slotMin{std::max(a.min.x, b.min.x), std::min(a.max.y, b.max.y)};
                const Vector2 slotMax{std::min(a.max.x, b.max.x), std::max(a.min.y, b.min.y)};
                if (!filled(solids, slotMin, slotMax, a, b))
                    out.push_back(fmt::format("{}: {} and {} leave a gap {:g} units high, lower than the player ({:g})",
                                              level.file, a.object->describe(), b.object->describe(), gapY, playerSize.y));
            }
        }
    }
    return out;
}

}  // namespace LevelSizeCheck
