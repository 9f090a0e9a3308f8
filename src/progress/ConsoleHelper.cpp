/*
 * Gives the stored preference keys their merge types, watches the screen width and names the
 * system language for the log. OnGameStart belongs before the first OnUpdate, because it records
 * the width that later frames compare against. The callbacks and that width are static, so they
 * outlive a run until ResetForTests, registered with StaticState, clears them.
 */
#include "progress/ConsoleHelper.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"

void ConsoleHelper::OnGameStart() {
    SetUpMergeTypes();
    Log::message("Starting. Language=" + GetSystemLanguage());
    // Without this the first OnUpdate would compare the real width with 0 and raise a resolution
    // change that never happened.
    previousWidth = Helper::Screen().width;
}

void ConsoleHelper::OnUpdate() {
    const int width = Helper::Screen().width;
    if (width != previousWidth) {
        // Stored before the callback runs, so a handler already sees the new width and a nested
        // OnUpdate does not raise again.
        previousWidth = width;
        Raise(OnResolutionChange);
    }
}

void ConsoleHelper::SetUpMergeTypes() {
    using P = PlayerPrefsWrapper;
    for (const char* k : {"s_music", "s_q_changed", "s_quality", "s_sfx", "s_hand", "s_joystick", "s_vibration", "s_recording",
                          "s_jump_key_wall_jumps"})
        P::SetMergeType(k, P::IgnoreWhenImportingFromNetworkElseOverride);
    P::SetMergeType(LANGUAGE_SERVICE_KEY, P::IgnoreWhenImportingFromNetworkElseOverride);
    // The language and the screen belong to this device: another device's
    // choice arriving through the cloud must not replace them.
    for (const char* k : {"s_language", "s_resolution", "s_full_screen"})
        P::SetMergeType(k, P::IgnoreWhenImportingFromNetworkElseOverride);
    P::SetMergeType(SceneController::LAST_PLAYED_WORLD, P::TakeNewest);
    P::SetMergeType(SceneController::LAST_PLAYED_LEVEL_INDEX, P::TakeNewest);
    P::SetMergeType(SceneController::FIRST_TIME_LOADING, P::TakeOldest);
    P::SetMergeType(SceneController::FIRST_OPENED_AT, P::TakeOldest);
    // Running totals: the larger of two devices' numbers is kept, they are not added together.
    for (const char* k : {"LevelsCompleted", "StarsEarned", "TotalAttempts", "TotalJumps", "TotalWallJumps",
                          "World1StarsEarned", "World2StarsEarned", "World3StarsEarned", "DeathBySaw", "DeathByLaser",
                          "DeathByFall", "DeathBySpike", "DeathByMissile"})
        P::SetMergeType(k, P::TakeLargest);
    for (int w = 0; w <= 4; ++w) P::SetMergeType(SceneController::LEVEL_UNLOCKED_IN_WORLD + std::to_string(w), P::TakeLargest);
    // The ten spare indices go past the catalogue's count and both ends are included: 60 levels
    // would register 0 to 70.
    const int last = SceneController::TotalLevelsCount() + 10;
    for (int b = 0; b <= last; ++b) P::SetMergeType(SceneController::LEVEL_STAT + std::to_string(b), P::TakeLargest);
    // For a time the lower number is the better result, so this range merges the opposite way to
    // the level stats above.
    for (int b = 0; b <= last; ++b) P::SetMergeType(SceneController::BEST_TIME_FOR_LEVEL + std::to_string(b), P::TakeSmallest);
}

std::string ConsoleHelper::GetSystemLanguage() {
    // The desktop's locale ("fr_FR.UTF-8", "pt_BR", "zh_TW"), named as the engine names system languages.
    std::string locale;
    // The usual POSIX order of precedence; a variable that is set but empty counts as unset and
    // the next one is tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    // Cuts at the first separator: "fr_FR.UTF-8" gives "fr" and "C.UTF-8" gives "C". With no
    // separator the whole text stays.
    const std::string lang = locale.substr(0, locale.find_first_of("_.@"));
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"fr", "French"},  {"de", "German"},    {"ru", "Russian"},   {"es", "Spanish"},
        {"pt", "Portuguese"}, {"ko", "Korean"}, {"ja", "Japanese"}, {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},   {"fi", "Finnish"}, {"pl", "Polish"},    {"hu", "Hungarian"}, {"it", "Italian"},
        {"nb", "Norwegian"}, {"no", "Norwegian"}, {"sv", "Swedish"}, {"th", "Thai"},   {"tr", "Turkish"},
    };
    // Chinese needs the full locale, since the region or script was cut from lang: "zh_HK.UTF-8"
    // is traditional, "zh_CN" or a bare "zh" simplified.
    if (lang == "zh") {
        const bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos ||
                                 locale.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    if (lang == "C" || lang == "POSIX") return "English";
    for (const auto& [code, name] : names)
        if (lang == code) return name;
    // Also the result when none of the variables is set: lang is then empty and matches no row.
    return "Unknown";
}

void ConsoleHelper::OnAchievementUnlocked(int achievementType) {
    if (ProgressHooks::AchievementManager_OnAchievementUnlocked)
        ProgressHooks::AchievementManager_OnAchievementUnlocked(achievementType);
}

void ConsoleHelper::ResetForTests() {
    OnGameLoaded = nullptr;
    OnForceReturnToTitleScreen = nullptr;
    OnAllowContinuingToStageSelectionScreen = nullptr;
    OnTitleScreenPlayButtonActionCanceled = nullptr;
    OnForcePause = nullptr;
    OnResolutionChange = nullptr;
    // Merge types stay registered; only the callbacks and the width go back to their initial
    // values.
    previousWidth = 0;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration consoleHelperStatics("ConsoleHelper", &ConsoleHelper::ResetForTests);
}  // namespace
