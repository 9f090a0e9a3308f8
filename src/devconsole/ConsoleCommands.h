#pragma once
// The developer console's commands: typed text in, a reply out. A command is
// matched exactly and case-sensitively after trimming white space; the three
// ending in a blank take an argument. A malformed argument (a world or level
// that is not a whole number or out of range, a missing key) replies with the
// command's usage and changes nothing; text that matches no command does
// nothing. Commands run only on a computer admitted to the console
// ("console_enabled" = 1); before that the typed text is an admission attempt.
#include <optional>
#include <string>

class ConsoleCommands {
public:
    static constexpr const char* CONSOLE_ENABLED = "console_enabled";
    static constexpr const char* SHOW_FACE = "show_face";

    static constexpr const char* CMD_CLEAR_ALL = "ClearAll";
    static constexpr const char* CMD_CLEAR_LOCAL = "ClearLocal";
    static constexpr const char* CMD_CLEAR_CLOUD = "ClearCloud";
    static constexpr const char* CMD_UNLOCK_ALL = "UnlockAll";
    static constexpr const char* CMD_UNLOCK = "Unlock ";
    static constexpr const char* CMD_SHOW_FPS = "ShowFPS";
    static constexpr const char* CMD_UNLOCK_ACHIEVEMENT = "UnlockAchievement ";
    static constexpr const char* CMD_TOGGLE_FACE = "ToggleFace";
    static constexpr const char* CMD_TOGGLE_JOYSTICK = "ToggleJoystick";
    static constexpr const char* CMD_TOGGLE_SLOWDOWN = "ToggleSlowDown";
    static constexpr const char* CMD_TOGGLE_TEST_ADS = "ToggleTestAds";
    static constexpr const char* CMD_TOGGLE_ADS = "ToggleAds";
    static constexpr const char* CMD_TEST_NOTIFICATION = "TestNotification";
    static constexpr const char* CMD_VIBRATION = "Vibration ";

    /// Shown while the computer is not admitted.
    static constexpr const char* ADMISSION_PROMPT = "Type the console's admission secret and press Enter.";

    static bool IsConsoleEnabled();
    /// Stores "console_enabled" = 1 and saves.
    static void EnableConsole();

    /// The reply of a command the console is enabled for, or nullopt when the
    /// text matches no command.
    static std::optional<std::string> Run(const std::string& typed);
    /// The help line (rich text in yellow) listing every command.
    static std::string HelpLine();

    /// Enter: logs the typed text; an admitted computer runs it, another one
    /// takes it as an admission attempt against admissionSetting (see
    /// ConsoleAdmission). Returns the reply to append to the output ("" for none);
    /// admitted is set when this attempt admitted the computer.
    static std::string Enter(const std::string& typed, const std::optional<std::string>& admissionSetting,
                             bool& admitted);
};
