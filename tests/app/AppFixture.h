#pragma once
// What the app's tests start from: the program as a new process has it (no
// state left by the test before, the screen at its default size, the input
// system in the frame loop), stepped in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include "app/ProgramState.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"

class AppFixture : public ::testing::Test {
protected:
    /// One frame, seconds.
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    static void freshProgram() {
        ProgramState::Reset();
        Screen::reset();
        FrameLoop::instance().addSystem(&InputSystem::instance());
    }
    static void frames(int n) { FrameLoop::instance().runFrames(n, FRAME_SECONDS); }
};
