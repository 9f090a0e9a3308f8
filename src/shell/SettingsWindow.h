#pragma once
// The stored settings as the game reads them (left-handed play, on-screen
// joystick, vibration, quality, sound, the jump key's wall jump). The settings
// window itself comes with the menus; these accessors sit low enough for the
// level and the camera to use.
#include <string>

class SettingsWindow {
public:
    enum class Value { On = 0, Off = 1 };
    enum class Quality { Medium = 0, High = 1 };

    static constexpr const char* SETTINGS_SFX = "s_sfx";
    static constexpr const char* SETTINGS_MUSIC = "s_music";
    static constexpr const char* SETTINGS_LEFT_HANDED = "s_hand";
    static constexpr const char* SETTINGS_JOYSTICK = "s_joystick";
    static constexpr const char* SETTINGS_VIBRATION = "s_vibration";
    static constexpr const char* SETTINGS_QUALITY = "s_quality";
    static constexpr const char* SETTINGS_RESOLUTION = "s_resolution";
    static constexpr const char* SETTINGS_FULL_SCREEN = "s_full_screen";
    /// The language's name as the term lookup names it ("German").
    static constexpr const char* SETTINGS_LANGUAGE = "s_language";
    /// On the keyboard and gamepads, Jump while hugging a wall wall-jumps off it (On by default).
    static constexpr const char* SETTINGS_JUMP_KEY_WALL_JUMPS = "s_jump_key_wall_jumps";

    /// Sets the term lookup's language, stores it under "s_language", saves and
    /// raises EventListeners::OnLanguageChanged, also when it is already current.
    /// A name that is not a loaded language is refused with a warning.
    static void ChangeLanguage(const std::string& language);
    /// At start: the stored language, else the system's when the game has it, else English.
    static void InitLanguage();

    static Value GetSFX();
    static Value GetMusic();
    static bool IsLeftHanded();
    static Value GetJoystick();
    static Value GetVibration();
    static Quality GetQuality();
    static Value GetJumpKeyWallJumps();
    /// Stores the on-screen joystick setting.
    static void SetJoystick(Value value);
};
