/*
 * Takes a line typed into the developer console and either tests it as the admission secret or
 * runs it as a command, giving back the reply text. Enter is the gate: until the stored enabled
 * flag is 1, the text goes to ConsoleAdmission and no command runs; afterwards it goes to Run,
 * which tries the command names in order and acts on progress, ads, and display or vibration
 * settings. Enter's empty reply stands for an unknown command as well as for any admission
 * attempt, so callers need its admitted flag to tell a success.
 */
#include "devconsole/ConsoleCommands.h"

#include <charconv>

#include "ads/AdsController.h"
#include "devconsole/ConsoleAdmission.h"
#include "level/HapticVibration.h"
#include "platform/core/Log.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "shell/AchievementManager.h"
#include "shell/ConsoleWindow.h"

namespace {

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    // A text of blanks only has no first position, and substr with npos would throw.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

/// The whole text as a decimal integer (an optional minus sign and digits only).
std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    // from_chars takes neither leading blanks nor a plus sign and reports an overflow through ec.
    // The ptr test refuses trailing characters, so "12x" is not read as 12.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string unlockUsage() {
    return "Usage: Unlock W-L (W a world 1 to " + std::to_string(SceneController::TotalWorldCount()) +
           ", L its unlocked levels from 0 to the world's level count)";
}

std::string unlock(const std::string& argument) {
    // Splits at the first dash: "2-5" is world 2, level 5. In "2--5" the level reads as -5 and is
    // refused below, and "-1-5" has an empty world. Blanks around the dash also fail, because
    // wholeNumber takes none.
    const auto dash = argument.find('-');
    if (dash == std::string::npos) return unlockUsage();
    const auto world = wholeNumber(argument.substr(0, dash));
    const auto level = wholeNumber(argument.substr(dash + 1));
    // The world must be found in the table before its level count is asked for. Level 0 and the
    // full level count are both accepted.
    if (!world || !level || SceneController::WorldTable().count(*world) == 0 || *level < 0 ||
        *level > SceneController::TotalLevelsInWorld(*world))
        return unlockUsage();
    SceneController::SetLevelUnlockedInWorld(*world, *level, true, true);
    ProgressHooks::ResetLevelListIfMainMenu();
    return "Unlocked Level " + std::to_string(*world) + "-" + std::to_string(*level);
}

}  // namespace

// A missing entry reads as 0, so the console stays closed until EnableConsole has stored 1.
bool ConsoleCommands::IsConsoleEnabled() { return PlayerPrefsWrapper::GetInt(CONSOLE_ENABLED, 0) == 1; }

void ConsoleCommands::EnableConsole() {
    PlayerPrefsWrapper::SetInt(CONSOLE_ENABLED, 1);
    PlayerPrefsWrapper::Save();
}

// Does not check IsConsoleEnabled itself; Enter does that first. Names are compared
// case-sensitively on the trimmed text. nullopt means that no command matched, while a bad
// argument gets a usage reply.
std::optional<std::string> ConsoleCommands::Run(const std::string& typed) {
    const std::string c = trim(typed);
    if (c == CMD_CLEAR_ALL) {
        SceneController::ResetEverything(true, true);
        return "Cleared Everything!";
    }
    if (c == CMD_CLEAR_LOCAL) {
        SceneController::ResetEverything(true, false);
        return "Cleared Local!";
    }
    if (c == CMD_CLEAR_CLOUD) {
        SceneController::ResetEverything(false, true);
        return "Cleared Cloud!";
    }
    if (c == CMD_UNLOCK_ALL) {
        SceneController::UnlockEverything();
        return "Unlocked Every Levels!";
    }
    if (c.starts_with(CMD_UNLOCK)) return unlock(trim(c.substr(std::string(CMD_UNLOCK).size())));
    if (c == CMD_TOGGLE_FACE) {
        // Holds the state before the switch: a stored 1 means the face is shown now and will be
        // hidden. With nothing stored, the first toggle shows it.
        const bool hide = PlayerPrefsWrapper::GetInt(SHOW_FACE, 0) == 1;
        PlayerPrefsWrapper::SetInt(SHOW_FACE, hide ? 0 : 1);
        PlayerPrefsWrapper::Save();  // the next level reads it, also after a restart of the game
        return hide ? "Face will be hidden!" : "Face will be shown!";
    }
    if (c == CMD_TOGGLE_JOYSTICK) {
        // Flips a static flag and, unlike the face setting, stores nothing in the preferences.
        ConsoleWindow::HideJoystick = !ConsoleWindow::HideJoystick;
        return ConsoleWindow::HideJoystick ? "Joystick will be hidden!" : "Joystick will be shown!";
    }
    if (c == CMD_TOGGLE_SLOWDOWN) {
        ConsoleWindow::SlowDownGame = !ConsoleWindow::SlowDownGame;
        return ConsoleWindow::SlowDownGame ? "Game will slow down!" : "Game will not slow down!";
    }
    if (c == CMD_TOGGLE_TEST_ADS) {
        AdsController::SetTestAds(!AdsController::IsShowingTestAds());
        // Reads the state back after setting it, so the reply tells what the controller now holds.
        return AdsController::IsShowingTestAds() ? "Test Ads Turned On!" : "Test Ads Turned Off!";
    }
    if (c == CMD_TOGGLE_ADS) {
        AdsController::SetShowAds(!AdsController::IsShowingAds());
        return AdsController::IsShowingAds() ? "Ads Turned On!" : "Ads Turned Off!";
    }
    if (c == CMD_SHOW_FPS) {
        // Only switches on; repeating the command changes nothing.
        ConsoleWindow::ShowFPS = true;
        return "FPS Turned On!";
    }
    if (c == CMD_TEST_NOTIFICATION) return "Test Notification!";
    if (c.starts_with(CMD_VIBRATION)) {
        // What follows the command name is trimmed before parsing, so extra blanks before the
        // number do no harm. A missing number gives the usage reply.
        const auto n = wholeNumber(trim(c.substr(std::string(CMD_VIBRATION).size())));
        if (!n) return "Usage: Vibration N (N a whole number)";
        HapticVibration::SelectionValue = *n;
        return "Value: " + std::to_string(*n);
    }
    if (c.starts_with(CMD_UNLOCK_ACHIEVEMENT)) {
        const std::string key = trim(c.substr(std::string(CMD_UNLOCK_ACHIEVEMENT).size()));
        if (key.empty()) return "Usage: UnlockAchievement KEY (for example Stars10)";
        AchievementManager::ReportAchievementProgress(key);
        return "Achievement Key: " + key;
    }
    return std::nullopt;
}

std::string ConsoleCommands::HelpLine() {
    // Yellow (#FFE14D): 13:1 on the console's dark panel.
    return "<color=#FFE14D>Clear(All|Local|Cloud), UnlockAll, Unlock W-L, ToggleFace, ToggleJoystick, ToggleSlowDown, "
           "ToggleTestAds, ToggleAds, ShowFPS, TestNotification, Vibration N, UnlockAchievement KEY</color>";
}

std::string ConsoleCommands::Enter(const std::string& typed, const std::optional<std::string>& admissionSetting,
                                   bool& admitted) {
    admitted = false;
    Log::message("Enter clicked");
    // An admission attempt is the secret itself: it is never logged.
    if (!IsConsoleEnabled()) {
        // Without a stored setting nothing is admitted. The typed text is trimmed here, so a
        // secret that begins or ends with blanks could not match.
        if (admissionSetting && ConsoleAdmission::Admits(*admissionSetting, trim(typed))) {
            EnableConsole();
            admitted = true;
        }
        // Returns the same empty text for a right and a wrong secret. The admitting line is not
        // run as a command; commands start with the next entry.
        return "";
    }
    Log::message("Command: " + typed);
    std::optional<std::string> reply = Run(typed);
    if (!reply) return "";
    Log::message(*reply);
    return *reply;
}
