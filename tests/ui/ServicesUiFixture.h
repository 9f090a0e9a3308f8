#pragma once
// A level played with a data directory of its own (so the achievements and
// the console's admission come from files, as in the game) and key presses
// and typed text delivered through the frame's input step, as the window's
// events are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopStartup.h"
#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "level/InputController.h"
#include "level/TutorialController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TextInput.h"
#include "progress/Helper.h"
#include "platform/widgets/EventSystem.h"

/// Keys and text for the coming frame's input step.
class ScriptedKeys : public InputSource {
public:
    std::vector<std::pair<KeyCode, bool>> keys;
    std::string text;
    /// Finger 1 goes down (true) or up (false) at a point (pixels, y up).
    std::vector<std::pair<bool, Vector2>> finger;
    /// Buttons of pad PAD_ID (connected at its first press) going down (true) or up.
    static constexpr int PAD_ID = 3;
    std::vector<std::pair<PadButton, bool>> pad;
    bool padConnected = false;
    /// The mouse moves here (when set), then the wheel turns by this many notches.
    std::optional<Vector2> mouse;
    float wheel = 0.0f;
    bool poll() override {
        if (mouse) InputFeed::mouseMove(*mouse);
        if (wheel != 0.0f) InputFeed::mouseWheel(wheel);
        wheel = 0.0f;
        for (const auto& [k, down] : keys) InputFeed::key(k, down);
        keys.clear();
        if (!pad.empty() && !padConnected) {
            InputFeed::padConnected(PAD_ID);
            padConnected = true;
        }
        for (const auto& [b, down] : pad) InputFeed::padButton(PAD_ID, b, down);
        pad.clear();
        for (const auto& [down, at] : finger) {
            if (down) InputFeed::fingerDown(1, at);
            else InputFeed::fingerUp(1, at);
        }
        finger.clear();
        if (!text.empty()) TextInputFeed::text(text);
        text.clear();
        return true;
    }
};

class ServicesUiFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int FRAMES_PER_SECOND = 60;

    std::filesystem::path dataDir;
    ScriptedKeys input;

    /// Files to put in the data directory before the program starts: name → text.
    virtual std::vector<std::pair<std::string, std::string>> dataFiles() { return {}; }
    virtual Helper::BuildProfile profile() { return Helper::BuildProfile::Desktop(); }

    void SetUp() override {
        // Per process: other test runs on this machine use the same names.
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("pellimore-services-ui-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        for (const auto& [name, text] : dataFiles()) {
            std::FILE* f = std::fopen((dataDir / name).string().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        ProgramState::Reset();
        FrameLoop::instance().addSystem(&InputSystem::instance());
        InputSystem::instance().setSource(&input);
        DesktopStartup::Options options;
        options.dataDirectory = dataDir.string();
        options.profile = profile();
        DesktopStartup::begin(options);
        TutorialController::Enabled = false;
    }
    void TearDown() override {
        DesktopStartup::end();
        InputSystem::instance().setSource(nullptr);
        ProgramState::Reset();
        std::filesystem::remove_all(dataDir);
    }
    static void frames(int n) { FrameLoop::instance().runFrames(n, FRAME); }
    static void open(const std::string& level) {
        std::string error;
        ASSERT_TRUE(LevelLaunch::openLevel(level, error)) << error;
        frames(FRAMES_PER_SECOND);
    }
    /// A key down for one frame, then up.
    void key(KeyCode k) {
        InputController::CurrentControlSchemeIsTouch = false;
        input.keys.push_back({k, true});
        frames(1);
        input.keys.push_back({k, false});
        frames(1);
    }
    /// A pad button down for one frame, then up.
    void padPress(PadButton b) {
        input.pad.push_back({b, true});
        frames(1);
        input.pad.push_back({b, false});
        frames(1);
    }
    /// A finger's tap: down for one frame, then up.
    void tapAt(Vector2 at) {
        input.finger.push_back({true, at});
        frames(1);
        input.finger.push_back({false, at});
        frames(1);
    }
    void typeText(const std::string& s) {
        input.text = s;
        frames(1);
    }
    static GameObject* selected() { return EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr; }
};
