// One minute of play (3,600 frames at 60 per second) on the level built in
// code, headless: running both ways, jumps, wall contacts, deaths and the
// restarts they bring. Goal: well under 60 ms per level-minute.
#include <benchmark/benchmark.h>

#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelRunner.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "level/TestLevel.h"
#include "platform/audio/AudioService.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/PellimoreStatsManager.h"

namespace {

/// The input held on frame i: runs, turns, taps and holds of jump.
ScriptedFrame busyInput(int i) {
    const int phase = (i / 90) % 4;
    ScriptedFrame f;
    f.horizontal = phase == 3 ? -1.0f : (phase == 2 ? 0.4f : 1.0f);
    // Jumps held long or tapped; the slow walk of phase 2 never jumps (into the pit it goes).
    f.jump = phase != 2 && (i % 37) < (i % 3 == 0 ? 20 : 4);
    return f;
}

void BM_LevelMinute(benchmark::State& state) {
    Log::setSink([](LogKind, const std::string&) {});
    long long frames = 0;
    double jumps = 0, wallJumps = 0, attempts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FrameLoop::instance().resetForTests();
        Time::reset();
        PlayerPrefs::ResetForTests();
        PlayerPrefs::SetStorageFile("/dev/null");  // a benchmark never touches the player's preferences
        PlayerPrefsWrapper::ResetForTests();
        PellimoreStatsManager::ResetForTests();
        InputActions::reset();
        InputController::ResetStatics();
        CrossPlatformInputManager::ResetStatics();
        PlayerController::ResetStatics();
        AudioService::instance().reset();
        LevelSetup::loadProjectSettings();
        SceneManager::ClearBuildList();
        SceneManager::AddToBuildList(TestLevel::SCENE_NAME, [](Scene&) { TestLevel::build({}); });
        LevelRunner runner(TestLevel::SCENE_NAME);
        std::string error;
        if (!runner.load(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int i = 1; i < 3600; ++i) runner.step(busyInput(i));
        frames += 3600;
        jumps += PellimoreStatsManager::_JumpCount;
        wallJumps += PellimoreStatsManager::_WallJumpCount;
        attempts += LevelController::AttemptCount;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["jumps"] = benchmark::Counter(jumps, benchmark::Counter::kAvgIterations);
    state.counters["wallJumps"] = benchmark::Counter(wallJumps, benchmark::Counter::kAvgIterations);
    state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
    Log::setSink(nullptr);
}
BENCHMARK(BM_LevelMinute)->Unit(benchmark::kMillisecond);

}  // namespace
