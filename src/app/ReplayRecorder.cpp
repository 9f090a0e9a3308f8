/*
 * Collects the player's input as run-length steps and saves them one attempt at a time. A scene
 * load first writes out the attempt that has just ended, then empties the buffer and numbers the
 * next one; after that, pollEvents adds each frame to the buffer. The destructor writes whatever
 * is still held. attempt_ is also the switch: while it is 0, nothing is recorded or written.
 */
#include "app/ReplayRecorder.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputActions.h"
#include "progress/SceneController.h"

ReplayRecorder::ReplayRecorder(std::string path) : path_(std::move(path)) {
    listenerId_ = SceneManager::AddSceneLoaded([this](Scene&) { sceneLoaded(); });
    FrameLoop::instance().addSystem(this);
}

ReplayRecorder::~ReplayRecorder() {
    writeAttempt();
    SceneManager::RemoveSceneLoaded(listenerId_);
    FrameLoop::instance().removeSystem(this);
}

// With "runs/a.replay", attempt 1 keeps that path and attempt 3 gives "runs/a-3.replay".
std::string ReplayRecorder::pathOf(int attempt) const {
    if (attempt <= 1) return path_;
    std::filesystem::path p(path_);
    return (p.parent_path() / fmt::format("{}-{}{}", p.stem().string(), attempt, p.extension().string())).string();
}

void ReplayRecorder::sceneLoaded() {
    // Has to run before current_ and attempt_ change, as the steps still held belong to the
    // attempt that just ended.
    writeAttempt();
    const Scene* scene = SceneManager::GetActiveScene();
    const auto info = SceneController::GetLevelInfo(scene ? scene->buildIndex() : -1);
    current_ = ReplayFile{};
    if (info[0] == 0) {
        attempt_ = 0;  // not a level: nothing to record
        return;
    }
    current_.world = info[0];
    current_.level = info[1];
    ++attempt_;
    // A replay starts with the frame after the load, as `pellimore run` plays it.
    skipLoadFrame_ = true;
}

bool ReplayRecorder::pollEvents() {
    if (attempt_ == 0) return true;
    if (skipLoadFrame_) {
        skipLoadFrame_ = false;
        return true;
    }
    ReplayStep now{1, InputActions::getAxisRaw("Horizontal"), InputActions::getButton("Jump"),
                   InputActions::getButton("Restart")};
    // Unchanged input only lengthens the last step: 30 frames of running and then 5 with Jump held
    // as well become two steps, of 30 and 5 frames.
    if (!current_.steps.empty()) {
        ReplayStep& last = current_.steps.back();
        if (last.horizontal == now.horizontal && last.jump == now.jump && last.restart == now.restart) {
            ++last.frames;
            return true;
        }
    }
    current_.steps.push_back(now);
    return true;
}

void ReplayRecorder::writeAttempt() {
    if (attempt_ == 0 || current_.steps.empty()) return;
    const std::string file = pathOf(attempt_);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << current_.toText();
    // Closing flushes the buffered text, so the test below also catches a write that fails late.
    out.close();
    if (!out) {
        Log::errorf("ReplayRecorder: cannot write {}", file);
        return;
    }
    Log::messagef("Recorded attempt {} of level {}-{} ({} frames) to {}", attempt_, current_.world, current_.level,
                  current_.totalFrames(), file);
    // With the steps gone, another call before new input returns at once and cannot write the
    // attempt twice.
    current_.steps.clear();
}
