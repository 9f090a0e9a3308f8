#pragma once
// A callback the level session runs once when the level time passes its time.
#include <functional>

class TimedFunction {
public:
    TimedFunction(float at, std::function<void()> run) : time(at), action(std::move(run)) {}

    float getTime() const { return time; }
    /// Invokes the action, then marks the entry completed.
    void execute() {
        if (action) action();
        completed = true;
    }
    bool isCompleted() const { return completed; }

    float time = 0.0f;  ///< seconds of game time since LevelController::levelStartedAt
    std::function<void()> action;
    bool completed = false;
};
