// Save snapshot speed: the whole store of a player who has finished every level.
#include <benchmark/benchmark.h>

#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"

namespace {

using P = PlayerPrefsWrapper;

/// Every key the game stores, with the values of a finished game: stars and
/// best times of all 155 levels, unlock counts, settings, statistics, tutorial
/// and ad flags. Returns the number of keys.
int fillGameStore() {
    P::ResetForTests();
    P::SetUseWrapper(true);
    TextResources::SetAssetsDirectory(PELLIMORE_ASSETS_DIR);
    ConsoleHelper::SetUpMergeTypes();
    const int first = 2, levels = SceneController::TotalLevelsCount();
    for (int b = first; b < first + levels; ++b) {
        P::SetInt("ls_" + std::to_string(b), 1 + b % 3);
        P::SetFloat("bt_" + std::to_string(b), 5.0f + static_cast<float>(b) * 0.731f);
    }
    for (int w = 1; w <= 3; ++w) P::SetInt("luw_" + std::to_string(w), w == 1 ? 55 : 50);
    P::SetInt("last_played_world", 3);
    P::SetInt("last_played_level_index", 156);
    P::SetInt("first_time", 1);
    P::SetString("first_opened_at_2", "638000000000000000");
    for (const char* k : {"s_sfx", "s_music", "s_hand", "s_joystick", "s_vibration", "s_recording", "s_quality",
                          "s_q_changed", "s_resolution", "s_full_screen"})
        P::SetInt(k, 1);
    P::SetString("s_language", "English");
    P::SetString(ConsoleHelper::LANGUAGE_SERVICE_KEY, "English");
    for (const char* k : {"TotalAttempts", "LevelsCompleted", "StarsEarned", "World1StarsEarned", "World2StarsEarned",
                          "World3StarsEarned", "TotalJumps", "TotalWallJumps", "DeathByFall", "DeathBySpike",
                          "DeathBySaw", "DeathByLaser", "DeathByMissile"})
        P::SetInt(k, 12345);
    for (int t = 0; t < 5; ++t) P::SetInt("thsb_" + std::to_string(t), 1);
    for (const char* k : {"bulb_clicked", "show_face", "show_ads", "show_test_ads", "ads_consent", "console_enabled"})
        P::SetInt(k, 1);
    return static_cast<int>(P::AllInts().size() + P::AllFloats().size() + P::AllStrings().size());
}

void BM_SnapshotGetBinary(benchmark::State& state) {
    const int keys = fillGameStore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = P::GetBinary();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["keys"] = keys;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SnapshotGetBinary)->Unit(benchmark::kMicrosecond);

/// Loading the save into an empty store (the first frame of a run).
void BM_SnapshotSetBinary(benchmark::State& state) {
    const int keys = fillGameStore();
    const std::vector<std::uint8_t> data = P::GetBinary();
    for (auto _ : state) {
        state.PauseTiming();
        P::DeleteAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(P::SetBinary(data));
    }
    state.counters["keys"] = keys;
    state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_SnapshotSetBinary)->Unit(benchmark::kMicrosecond);

}  // namespace
