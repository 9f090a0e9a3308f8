#pragma once
// The seam between the game and a platform layer: hooks the game calls at
// fixed moments and callbacks the platform layer raises. The bodies here are
// those of the phone and desktop builds (mostly empty or constant). It also
// registers the merge types of the stored keys at start. Main thread only.
#include <functional>
#include <string>

/// The statistics (member names are their preference keys); defined with the
/// statistics in the shell layer, used here only as a value.
enum class HeroStatisticType;

enum class RichPresenceType : int { InTitleScreen = 0, InPauseScreen = 1, InStageSelectScreen = 2, Playing = 3 };

class ConsoleHelper {
public:
    using Callback = std::function<void()>;

    // Callbacks: one handler each (setting replaces); raising an empty one does nothing.
    static inline Callback OnGameLoaded;
    static inline Callback OnForceReturnToTitleScreen;
    static inline Callback OnAllowContinuingToStageSelectionScreen;
    static inline Callback OnTitleScreenPlayButtonActionCanceled;
    static inline Callback OnForcePause;
    static inline Callback OnResolutionChange;
    /// Screen width in pixels at the last check.
    static inline int previousWidth = 0;

    /// The preference key under which the localisation service keeps the chosen language.
    static constexpr const char* LANGUAGE_SERVICE_KEY = "i18n_language";

    /// Registers the merge types; logs "Starting. Language=<system language>"; notes the screen width.
    static void OnGameStart();
    /// Raises OnResolutionChange when the screen width changed (height alone is not watched).
    static void OnUpdate();
    static void OnGameEnd() {}
    /// Registers every stored key's merge type (the "ls_"/"bt_" ranges from the catalogue's level count).
    static void SetUpMergeTypes();
    /// The system language's English name ("English", "French", …; "Unknown").
    static std::string GetSystemLanguage();

    static bool ShouldLocalizeTitle() { return false; }
    /// Forwards to AchievementManager.OnAchievementUnlocked (an AchievementType value).
    static void OnAchievementUnlocked(int achievementType);
    static void OnAchievementProgressMade(int achievementType, float percentage) {}
    static void OnRichPresenceChange(RichPresenceType richPresenceType) { OnRichPresenceChange(richPresenceType, 0, 0, 0); }
    static void OnRichPresenceChange(RichPresenceType richPresenceType, int attemptNumber, int worldNumber, int levelNumber) {}
    static void OnHeroStatisticIncrement(HeroStatisticType heroStatisticType, int value) {}
    static bool ShouldAllowExitingGame() { return true; }
    static std::string ActiveUserName() { return ""; }
    static bool ShowAccountPickerButtonOnTitleScreen() { return false; }
    static void OnAccountPickerButtonPressed() {}
    static bool HaltBeforeGoingToStageSelectFromTitle() { return false; }
    static void OnTitleScreenPlayButtonPressed() {}
    static bool UsePhraseRumbleFeatureInsteadOfVibration() { return false; }
    static bool IsAnyButtonDown() { return false; }
    static float GetMovementXAxis() { return 0.0f; }
    static bool IsJumpButtonHeld() { return false; }
    static bool IsResetStageButtonPressed() { return false; }
    static bool IsPauseButtonPressed() { return false; }
    static bool IsMenuSelectButtonPressed() { return false; }
    static bool IsMenuBackButtonPressed() { return false; }
    static bool IsMenuUpButtonPressed() { return false; }
    static bool IsMenuDownButtonPressed() { return false; }
    static bool IsMenuLeftButtonPressed() { return false; }
    static bool IsMenuRightButtonPressed() { return false; }
    static void SetControllerVibration(float intensity, float durationInSeconds) {}

    /// Raises a callback when set.
    static void Raise(const Callback& callback) {
        if (callback) callback();
    }
    /// Empties the callbacks (tests).
    static void ResetForTests();
};
