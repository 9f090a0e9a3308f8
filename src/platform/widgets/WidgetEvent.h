#pragma once
// A list of listeners a widget calls when something happens (a click, a value
// change). Listeners run in the order they were added; adding or removing
// during an invoke affects the next invoke only.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class WidgetEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for removeListener.
    int addListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void removeListener(int id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first == id) { listeners_.erase(listeners_.begin() + static_cast<long>(i)); return; }
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};
