#pragma once
// A fresh program for each level test: physics settings of the project, a
// recording audio back end with a sound file for every name the level plays,
// the input step in the loop, and helpers to build a small level and play it
// frame by frame with keyboard-like action states or touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "level/CrossPlatformInputManager.h"
#include "level/HapticVibration.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "level/LevelSpecifics.h"
#include "level/PlayerController.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Screen.h"
#include "progress/Helper.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

#include "../input/QueuedInputEvents.h"

/// Feeds scripted touches: the events queued for the next frame are delivered in its input step.
using ScriptedTouches = QueuedInputEvents;

class LevelTestWorld : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;
    RecordingAudioBackend audio;
    ScriptedTouches touches;
    std::filesystem::path soundsDir;
    std::filesystem::path prefsFile;
    int sceneCounter = 0;

    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Time::reset();
        Tweens::KillAll();
        PlayerPrefs::ResetForTests();
        prefsFile = std::filesystem::temp_directory_path() / ("pellimore-level-prefs-" + std::to_string(::getpid()) + ".txt");
        std::filesystem::remove(prefsFile);
        PlayerPrefs::SetStorageFile(prefsFile.string());  // never the player's own preferences
        PlayerPrefsWrapper::ResetForTests();
        SceneController::ResetForTests();
        Helper::ResetForTests();
        PellimoreStatsManager::ResetForTests();
        Input::reset();
        InputActions::reset();
        Screen::reset();
        EventListeners::clearReceivers();
        InputController::ResetStatics();
        CrossPlatformInputManager::ResetStatics();
        PlayerController::ResetStatics();
        HapticVibration::ResetCounts();
        LevelController::StartingFresh();
        ASSERT_TRUE(LevelSetup::loadProjectSettings(std::string(PELLIMORE_ASSETS_DIR) + "/project/physics.json"));

        soundsDir = std::filesystem::temp_directory_path() /
                    ("pellimore-level-sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(soundsDir);
        for (const char* name : {"Jump", "Land", "Wall Touch", "Max Speed Reached", "Fall Death", "Death Spike",
                                 "Death Blade", "Death Laser", "Missile Hit", "End Reached"})
            std::ofstream(soundsDir / (std::string(name) + ".wav")) << "x";
        AudioService::instance().reset();
        AudioService::instance().setSoundsDirectory(soundsDir.string());
        AudioService::instance().setBackend(&audio);

        InputSystem::instance().setSource(&touches);
        FrameLoop::instance().addSystem(&InputSystem::instance());
    }

    void TearDown() override {
        FrameLoop::instance().removeSystem(&InputSystem::instance());
        InputSystem::instance().setSource(nullptr);
        AudioService::instance().setBackend(nullptr);
        FrameLoop::instance().resetForTests();
        SceneManager::ClearBuildList();
        std::filesystem::remove(prefsFile);
    }

    /// Builds a scene with the factory, loads it and runs the frame that applies the load.
    void loadLevel(const std::function<void()>& build) {
        const std::string name = "Level Test " + std::to_string(++sceneCounter);
        SceneManager::AddToBuildList(name, [build](Scene&) { build(); });
        SceneManager::LoadScene(name);
        frame();
    }

    /// Loads a level and runs until the player is active (the level has come in).
    void playLevel(const std::function<void()>& build) {
        loadLevel(build);
        for (int i = 0; i < 120 && !(player() && player()->isActive); ++i) frame();
        ASSERT_TRUE(player() && player()->isActive) << "the player never became active";
    }

    /// A flat floor from x −50 to 50 at y 0, the player standing at x 0, and far away an end point.
    static std::function<void()> flatLevel(const std::function<void()>& extra = {}) {
        return [extra] {
            LevelSetup::addLevelSpecifics(10.0f, 8.0f);
            LevelSetup::addPlayer({0.0f, 0.0f});
            LevelSetup::addSession();
            LevelSetup::addGround("Floor", {-50.0f, -2.0f}, {50.0f, 0.0f});
            LevelSetup::addEndPoint({48.0f, 1.0f});
            if (extra) extra();
        };
    }

    void frame() { FrameLoop::instance().runFrame(DT); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frames(int n, float horizontal, bool jump) {
        hold(horizontal, jump);
        frames(n);
    }
    /// Gamepad / keyboard scheme with these action states from the next frame on.
    void hold(float horizontal, bool jump) {
        InputController::CurrentControlSchemeIsTouch = false;
        InputActions::setInjectedAxis("Horizontal", horizontal);
        InputActions::setInjectedButton("Jump", jump);
    }
    /// Runs frames until cond is true (checked after each frame); returns frames run or −1.
    int until(const std::function<bool()>& cond, int maxFrames = 600) {
        for (int i = 1; i <= maxFrames; ++i) {
            frame();
            if (cond()) return i;
        }
        return -1;
    }

    static PlayerController* player() { return PlayerController::Instance; }
    static Rigidbody2D* body() { return player() ? player()->rigid : nullptr; }
    static Vector2 pos() { return body() ? body()->position() : Vector2(); }
    static Vector2 vel() { return body() ? body()->velocity() : Vector2(); }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : audio.events())
            if (e.kind == "sound" && e.path.find(name + ".wav") != std::string::npos &&
                std::filesystem::path(e.path).stem() == name)
                ++n;
        return n;
    }
};
