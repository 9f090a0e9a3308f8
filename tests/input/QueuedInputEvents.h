#pragma once
// Raw input events a test queues for the next frame: delivered in its input
// step, as the window's events would be.
#include <functional>
#include <vector>

#include "platform/input/InputSystem.h"

class QueuedInputEvents : public InputSource {
public:
    std::vector<std::function<void()>> next;
    bool poll() override {
        auto events = std::move(next);
        next.clear();
        for (auto& e : events) e();
        return true;
    }
};
