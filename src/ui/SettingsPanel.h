#pragma once
// The settings window of the main menu and of every level (opened from the
// pause window): one row per setting (sound, music,
// vibration, on-screen joystick, left hand, the jump key's wall jump,
// recording, quality, full screen, resolution, language) reading
// "Name: value"; pressing a row changes it, stores it and applies it at once.
// Resolution, Language, Credits and Controls (the keys) open their own
// windows over this one.
// The stored values and their effects are SettingsWindow's (shell/).
#include <string>

#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class GameObject;

class SettingsPanel : public MenuWindow {
public:
    static inline SettingsPanel* Instance = nullptr;

    Ref<Button> btnSFX, btnMusic, btnVibration, btnJoystick, btnLeftHanded, btnJumpKeyWallJumps, btnRecording,
        btnQuality, btnFullScreen, btnResolution, btnLanguage, btnCredits, btnControls, btnClose;

    /// The windows the rows open over this one (the scene that builds them sets them).
    Ref<MenuWindow> languageWindow, resolutionWindow, creditsWindow, controlsWindow;

    /// Real seconds between closing the settings and the level's restart for a changed hand.
    static constexpr float LEFT_HANDED_RESTART_DELAY = 1.0f;

    /// Shown once per run, the first time left-handed play is turned on here.
    static inline bool LeftHandedClick = false;
    /// The left-handed introduction of a level that asks for it: once per run.
    static inline bool ShowedLeftHandedMsg = false;
    /// The settings were opened from that introduction: closing them plays on.
    static inline bool OpenedFromLeftHandedDialog = false;

    /// Fan-out receiver, when a level has loaded: a fresh start of a level that asks
    /// for it offers the left-handed controls (once per run), pausing until answered.
    /// The question comes once the player is there (PlayerActiveStateChanged): before,
    /// the transition's reveal would set the level running under it.
    static void LevelLoaded();
    static void PlayerActiveStateChanged(bool active);
    static inline bool PendingLeftHandedIntro = false;

    /// Builds the settings and the windows their rows open (language, resolution,
    /// credits, controls) under canvas.
    static SettingsPanel* Build(GameObject* canvas);
    /// In a level, a changed hand restarts the level LEFT_HANDED_RESTART_DELAY s after
    /// the window closes, and what it covered (the pause window) is not given back.
    void hide(bool clearClosedForThis = false) override;
    void updateInfo() override;
    void onEnable() override;
    void onDestroy() override;
    /// Fan-out receiver: re-labels the rows.
    static void OnLanguageChanged(const std::string& language);

    /// "Term: On" / "Term: Off", translated.
    static std::string ToggleLabel(const std::string& term, bool on);

protected:
    Selectable* focusTarget() override;

private:
    /// Opens a window over this one and remembers the row that opened it.
    void openOver(MenuWindow* window, Button* from);
    Ref<Button> btnLastSelected;
};
