#pragma once
// What a class's build function gets besides its own map object: the whole
// map, the objects built so far by map id, and a list of steps run once every
// object of the map exists (references to objects built later, event bindings).
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/Math.h"

class GameObject;
struct LevelFile;

/// An upright box in world units; empty when it has no area.
struct WorldBox {
    Vector2 min, max;
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
};

class LevelBuild {
public:
    explicit LevelBuild(const LevelFile& file) : level(file) {}

    const LevelFile& level;
    /// The player's feet at the start (world units).
    Vector2 playerFeet;
    /// Ground boxes whose collider is not their own box, by map id: the box of
    /// the collider they carry for a run of boxes meeting edge to edge, or an
    /// empty box when another box of the run carries it. Set before the scenery
    /// is built.
    std::map<int, WorldBox> groundColliders;

    /// The built object of a map id, or nullptr (none, not built yet, or a template class).
    GameObject* objectOf(int id) const {
        auto it = built_.find(id);
        return it == built_.end() ? nullptr : it->second;
    }
    void record(int id, GameObject* obj) { built_[id] = obj; }
    /// Whether some object of the map rides on the object of this map id (names it its `parent`).
    bool isParent(int id) const;
    /// Runs fn after the last object of the map has been built, in the order asked.
    void later(std::function<void()> fn) { later_.push_back(std::move(fn)); }
    void runLater() {
        // A step may queue another one: run until none is left.
        for (size_t i = 0; i < later_.size(); ++i) {
            std::function<void()> fn = std::move(later_[i]);
            fn();
        }
        later_.clear();
    }

private:
    std::map<int, GameObject*> built_;
    mutable std::optional<std::set<int>> parents_;  ///< map ids named as a parent, gathered once
    std::vector<std::function<void()>> later_;
};
