#pragma once
// A list of actions bound in the level map to operations of other objects
// ("MovingObject.triggered" on a platform, …), fired as one event.
#include <functional>
#include <vector>

struct SceneEvent {
    std::vector<std::function<void()>> actions;

    /// Runs every action in the order bound. An action may destroy objects:
    /// each one checks its own target.
    void invoke() const {
        const std::vector<std::function<void()>> now = actions;  // an action may rebind the list
        for (const auto& a : now) a();
    }
    bool empty() const { return actions.empty(); }
};
