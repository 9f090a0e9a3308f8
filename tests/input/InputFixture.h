#pragma once
// Fresh input state per test. Frames are fed by hand: frame(now, events) runs
// one input step with the events in between.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        FrameLoop::instance().resetForTests();
        Input::reset();
        InputActions::reset();
    }

    /// One input step at time now (seconds) with the given events.
    void frame(std::function<void()> events = {}) {
        InputFeed::beginFrame(now);
        if (events) events();
        InputFeed::endFrame();
        now += 1.0f / 60.0f;
    }
    float now = 0.0f;
};
