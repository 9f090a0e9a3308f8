#pragma once
// A fresh program with progress in memory and the shipped levels in the
// build list, stepped in fixed 1/60 s frames, for tests that play levels with
// their windows.
#include <gtest/gtest.h>

#include <string>

#include "app/DesktopStartup.h"
#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "level/InputController.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"

class LevelFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int FRAMES_PER_SECOND = 60;

    void SetUp() override {
        ProgramState::Reset();
        FrameLoop::instance().addSystem(&InputSystem::instance());
        DesktopStartup::Options options;
        options.useSaveFile = false;
        DesktopStartup::begin(options);
    }
    void TearDown() override {
        DesktopStartup::end();
        ProgramState::Reset();
    }
    static void frames(int n) { FrameLoop::instance().runFrames(n, FRAME); }
    static void open(const std::string& level) {
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel(level, error)) << error;
        frames(3);
    }
    /// One frame with the action held (a key: the controls leave touch play).
    static void press(const std::string& action) {
        InputController::CurrentControlSchemeIsTouch = false;
        InputActions::setInjectedButton(action, true);
        frames(1);
        InputActions::setInjectedButton(action, false);
    }
};
