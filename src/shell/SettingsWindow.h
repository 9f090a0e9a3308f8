#pragma once
// The stored settings as the game reads and writes them (sound, music,
// left-handed play, on-screen joystick, vibration, recording, quality,
// resolution, full screen, language, the jump key's wall jump). The window
// that shows them is SettingsPanel (ui/); these accessors sit low enough for
// the level and the camera to use.
#include <functional>
#include <string>

class SettingsWindow {
public:
    enum class Value { On = 0, Off = 1 };
    enum class Quality { Medium = 0, High = 1 };
    enum class Recording { Native = 0, VideoService = 1 };

    static constexpr const char* SETTINGS_SFX = "s_sfx";
    static constexpr const char* SETTINGS_MUSIC = "s_music";
    static constexpr const char* SETTINGS_LEFT_HANDED = "s_hand";
    static constexpr const char* SETTINGS_JOYSTICK = "s_joystick";
    static constexpr const char* SETTINGS_VIBRATION = "s_vibration";
    static constexpr const char* SETTINGS_RECORDING = "s_recording";
    static constexpr const char* SETTINGS_QUALITY = "s_quality";
    static constexpr const char* SETTINGS_QUALITY_CHANGED = "s_q_changed";
    /// "WIDTHxHEIGHT", or "0" for automatic (the window's own size).
    static constexpr const char* SETTINGS_RESOLUTION = "s_resolution";
    static constexpr const char* SETTINGS_FULL_SCREEN = "s_full_screen";
    /// The language's name as the term lookup names it ("German").
    static constexpr const char* SETTINGS_LANGUAGE = "s_language";
    /// On the keyboard and gamepads, Jump while hugging a wall wall-jumps off it (On by default).
    static constexpr const char* SETTINGS_JUMP_KEY_WALL_JUMPS = "s_jump_key_wall_jumps";

    /// Mixer level of a sound group that is on, and of one that is off (dB).
    static constexpr float VOLUME_ON_DB = 0.0f;
    static constexpr float VOLUME_OFF_DB = -80.0f;

    /// Sets the term lookup's language, stores it under "s_language", saves and
    /// raises EventListeners::OnLanguageChanged, also when it is already current.
    /// A name that is not a loaded language is refused with a warning.
    static void ChangeLanguage(const std::string& language);
    /// At start: the stored language, else the system's when the game has it, else English.
    static void InitLanguage();

    static Value GetSFX();
    static Value GetMusic();
    static bool IsLeftHanded();
    static Value GetLeftHandSupport();
    static Value GetJoystick();
    static Value GetVibration();
    static Quality GetQuality();
    static Recording GetRecording();
    static Value GetJumpKeyWallJumps();
    static Value GetFullScreen();
    /// The stored language name, "" when none was chosen.
    static std::string GetLanguage();

    // Every setter stores the value and saves the store at once (a choice made
    // just before the game is closed is kept).
    static void SetSFX(Value value);      ///< and the mixer's "sfxVol" at once
    static void SetMusic(Value value);    ///< and the mixer's "musicVol" at once
    static void SetLeftHandSupport(Value value);
    static void SetJoystick(Value value);
    static void SetVibration(Value value);
    static void SetRecording(Recording value);
    /// Also notes that the player changed the quality ("s_q_changed" = 1).
    static void SetQuality(Quality value);
    static void SetJumpKeyWallJumps(Value value);
    static void SetFullScreen(Value value);

    /// The mixer's "sfxVol" and "musicVol" from the stored settings.
    static void ApplyVolumes();
    static void SetMusicVolume(float db);
    /// The mixer's "musicVol" read back (dB).
    static float GetMusicVolume();

    struct Resolution {
        int width = 0;
        int height = 0;
    };
    /// "WxH" parsed; {0, 0} for anything else (then the window's own size is used).
    static Resolution ParseResolution(const std::string& text);
    /// A television's size when nothing is chosen yet (pixels): a weak device's
    /// picture that the set scales up.
    static constexpr int TV_WIDTH = 1280, TV_HEIGHT = 720;
    /// Where the player picks the resolution: desktop builds and televisions
    /// (a phone keeps its screen's own size, and the settings show no row).
    static bool ResolutionCanBeChosen();
    /// The stored resolution; when automatic or unreadable TV_WIDTH x TV_HEIGHT
    /// on a television, the screen's size elsewhere.
    static Resolution GetResolution();
    /// Applies and stores a resolution ("Resolution: WxH" in the log) where
    /// ResolutionCanBeChosen; ignored elsewhere.
    static void SetResolution(int width, int height);

    /// The game runs at TARGET_FRAME_RATE with vertical sync off: the loop paces itself.
    static constexpr int TARGET_FRAME_RATE = 60;
    static void InitFPS();


    /// A level session exists and must restart for a changed hand (the level's side).
    static inline bool _LevelNeedsRestartForLeftHandedChange = false;
    /// Set by the level layer: whether a level session exists.
    static inline std::function<bool()> LevelSessionExists;
    /// Set by the level layer: the haptics switch follows the vibration setting.
    static inline std::function<void(bool)> VibrationChanged;
};
