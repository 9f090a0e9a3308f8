#include "level/GroundSeams.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "levelfiles/LevelFile.h"

namespace {

/// Units: edges closer than this are the same edge. Map coordinates are whole
/// or fractional pixels over the tile size; their float sums differ by far less.
constexpr float SAME_EDGE = 0.0001f;

struct Run {
    Vector2 min, max;
    std::vector<int> boxes;  ///< map ids, file order
};

bool same(float a, float b) { return std::fabs(a - b) <= SAME_EDGE; }
float along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

/// Objects other objects point at (attachTo, follow targets, ...) keep their own
/// collider: what they point at is that box. Riding on a box changes nothing of it.
std::set<int> namedByOthers(const LevelFile& level) {
    std::set<int> ids;
    for (const LevelObject& o : level.objects)
        for (const auto& [name, value] : o.settings) {
            if (value.kind == SettingKind::ObjectRef && value.i != 0 && name != "parent") ids.insert(value.i);
            for (const EventReceiver& r : value.events) ids.insert(r.objectId);
        }
    return ids;
}

/// Joins neighbouring runs along one axis (0 = x, 1 = y) whose extents across it agree.
std::vector<Run> joinAlong(std::vector<Run> runs, int axis) {
    const int across = 1 - axis;
    std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        if (along(a.min, across) != along(b.min, across)) return along(a.min, across) < along(b.min, across);
        if (along(a.max, across) != along(b.max, across)) return along(a.max, across) < along(b.max, across);
        return along(a.min, axis) < along(b.min, axis);
    });
    std::vector<Run> out;
    for (Run& r : runs) {
        if (!out.empty()) {
            Run& last = out.back();
            if (same(along(last.min, across), along(r.min, across)) &&
                same(along(last.max, across), along(r.max, across)) && same(along(last.max, axis), along(r.min, axis))) {
                (axis == 0 ? last.max.x : last.max.y) = along(r.max, axis);
                last.boxes.insert(last.boxes.end(), r.boxes.begin(), r.boxes.end());
                continue;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

namespace GroundSeams {

std::map<int, WorldBox> plan(const LevelFile& level) {
    const std::set<int> named = namedByOthers(level);
    std::vector<Run> runs;
    for (const LevelObject& o : level.objects) {
        if (o.className != "Ground" || o.rotation != 0.0f || o.getInt("parent") != 0 || named.count(o.id)) continue;
        runs.push_back({o.center - o.size * 0.5f, o.center + o.size * 0.5f, {o.id}});
    }
    runs = joinAlong(joinAlong(std::move(runs), 0), 1);
    std::map<int, WorldBox> out;
    for (Run& r : runs) {
        if (r.boxes.size() < 2) continue;
        std::sort(r.boxes.begin(), r.boxes.end(), [&](int a, int b) {
            return level.findObject(a) < level.findObject(b);  // file order: objects sit in one vector
        });
        out[r.boxes.front()] = {r.min, r.max};
        for (size_t i = 1; i < r.boxes.size(); ++i) out[r.boxes[i]] = {};
    }
    return out;
}

}  // namespace GroundSeams
