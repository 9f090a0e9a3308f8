// One minute of play (3,600 frames at 60 per second) on the level built in
// code, headless: running both ways, jumps, wall contacts, deaths and the
// restarts they bring. Goal: well under 60 ms per level-minute. The busy
// level-minute does the same among 40 moving objects, 10 cut lasers and 5
// turrets with homing missiles.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <fmt/format.h>

#include "app/LevelClassList.h"
#include "app/LevelScenes.h"
#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelRunner.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "level/TestLevel.h"
#include "levelfiles/LevelFile.h"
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

/// A fresh program with one level in the build list, loaded into runner.
bool freshLevel(const std::string& name, std::function<void()> build, std::unique_ptr<LevelRunner>& runner,
                std::string& error) {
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
        SceneManager::AddToBuildList(name, [build](Scene&) { build(); });
        runner = std::make_unique<LevelRunner>(name);
        return runner->load(error);
}

/// One level-minute of the level build makes, timed; counters per minute.
void levelMinute(benchmark::State& state, const std::string& name, const std::function<void()>& build) {
    Log::setSink([](LogKind, const std::string&) {});
    long long frames = 0;
    double jumps = 0, wallJumps = 0, attempts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<LevelRunner> runner;
        std::string error;
        if (!freshLevel(name, build, runner, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int i = 1; i < 3600; ++i) runner->step(busyInput(i));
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

void BM_LevelMinute(benchmark::State& state) {
    levelMinute(state, TestLevel::SCENE_NAME, [] { TestLevel::build({}); });
}
BENCHMARK(BM_LevelMinute)->Unit(benchmark::kMillisecond);

/// A 400 × 60 unit map: a floor, 40 moving platforms and blades, 10 lasers cut
/// by the ground and by platforms crossing them, and 5 turrets firing homing missiles.
std::string busyMap() {
    constexpr int PX = 9;  // pixels per tile (one world unit)
    auto rect = [&](int id, const char* cls, float x, float yTop, float w, float h, const std::string& props) {
        return fmt::format(R"(<object id="{}" type="{}" x="{}" y="{}" width="{}" height="{}"><properties>{}</properties></object>)",
                           id, cls, x * PX, yTop * PX, w * PX, h * PX, props) + "\n";
    };
    auto point = [&](int id, const char* cls, float x, float y, const std::string& props) {
        return fmt::format(R"(<object id="{}" type="{}" x="{}" y="{}"><point/><properties>{}</properties></object>)", id,
                           cls, x * PX, y * PX, props) + "\n";
    };
    auto f = [](const char* n, float v) { return fmt::format(R"(<property name="{}" type="float" value="{}"/>)", n, v); };
    auto e = [](const char* n, const char* v) { return fmt::format(R"(<property name="{}" value="{}"/>)", n, v); };
    std::string objects;
    int id = 1;
    objects += point(id++, "PlayerStart", 10, 48, "");
    objects += rect(id++, "EndPoint", 390, 44, 3, 4, "");
    objects += point(id++, "BottomLimit", 0, 58, "");
    objects += rect(id++, "Ground", 0, 48, 400, 4, "");
    for (int i = 0; i < 40; ++i) {
        const bool blade = i % 4 == 3;
        objects += rect(id++, "MovingObject", 20.0f + 9.0f * i, blade ? 36.0f : 40.0f, blade ? 3.0f : 6.0f,
                        blade ? 3.0f : 1.0f,
                        e("surface", blade ? "Blade" : "Platform") + e("direction", i % 2 ? "Vertical" : "Horizontal") +
                            f("range", 6.0f + static_cast<float>(i % 5)) + f("time", 1.0f + 0.1f * static_cast<float>(i % 7)) +
                            f("startFrom", static_cast<float>((i * 13) % 100)));
    }
    for (int i = 0; i < 10; ++i)
        objects += point(id++, "Laser", 25.0f + 37.0f * i, 20, f("angle", 180) + R"(<property name="hitObstacle" type="bool" value="true"/>)");
    for (int i = 0; i < 5; ++i)
        objects += point(id++, "ShooterObject", 60.0f + 70.0f * i, 15,
                         f("turnSpeed", 30) + f("intervalDelay", 1) + R"(<property name="poolSize" type="int" value="3"/>)");
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="400" height="60" tilewidth="9" tileheight="9" infinite="0">
 <properties><property name="secondStarTime" type="float" value="60"/><property name="thirdStarTime" type="float" value="30"/></properties>
 <objectgroup id="1" name="Level">
)" + objects + R"( </objectgroup>
</map>
)";
}

void BM_LevelMinute_Busy(benchmark::State& state) {
    LevelClassList::install();
    LevelFileResult r = loadLevelFileFromString(busyMap(), "busy.tmx");
    if (!r.level) {
        state.SkipWithError(r.error->text().c_str());
        return;
    }
    auto file = std::make_shared<const LevelFile>(std::move(*r.level));
    levelMinute(state, "Busy", [file] { LevelScenes::build(*file); });
}
BENCHMARK(BM_LevelMinute_Busy)->Unit(benchmark::kMillisecond);

}  // namespace
