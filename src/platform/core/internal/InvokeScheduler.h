#pragma once
// Named delayed calls on game time, for every component. Due calls run in
// order of due time, then of scheduling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Component;

namespace core_internal {

class InvokeScheduler {
public:
    static InvokeScheduler& instance();

    /// repeatSeconds = 0: once. Times in game seconds.
    void add(Component* owner, const std::string& name, std::function<void()> fn, float delaySeconds,
             float repeatSeconds);
    void cancel(const Component* owner, const std::string& name);
    void cancelAll(const Component* owner);
    bool isPending(const Component* owner, const std::string& name) const;
    bool isPending(const Component* owner) const;
    /// Runs the calls due at the current game time (frame step 4).
    void runDue();
    void clear();
    std::size_t pendingCount() const;

private:
    struct Entry {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        double due = 0.0;
        double repeat = 0.0;
        std::uint64_t sequence = 0;
        bool alive = true;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextSequence_ = 1;
    bool running_ = false;
};

}  // namespace core_internal
