#pragma once
// The application controller: the world's music, the music's low-pass
// filter, the back-button stack through which every open window answers the
// platform's back or cancel button, and the check for a newer published
// version. Its side that faces the platform services (cloud notifications,
// game start, update and end) is GameControllerServices.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class GameController {
public:
    /// Starts the music playlist of world 1..3 ("World 1" …) unless it already plays;
    /// world 0 (a test level) keeps whatever plays.
    static void initMusic(int worldNo);
    /// Muffles the music (true) while a window covers the level, or clears it.
    static void setLowpassMusicFilter(bool on);

    // ---- back-button stack (the last entry is the top) ----
    /// One window's answer to back. owner is the window's object: an entry whose
    /// owner has been destroyed is dropped instead of swallowing the press.
    struct BackEntry {
        std::function<void()> action;
        Ref<Object> owner;
        bool hasOwner = false;
    };
    /// Empties the stack and pushes val.
    static void SetBackButtonCallback(std::function<void()> val, const Object* owner = nullptr);
    /// Pushes val on top.
    static void StackBackButtonCallback(std::function<void()> val, const Object* owner = nullptr);
    /// Pops the top; nothing when empty.
    static void RemoveBackButtonCallback();
    static void ClearBackButtonCallback();

    /// Back to the main menu from wherever the game is (a platform layer asks for it):
    /// nothing while the menu is up; otherwise the back stack is emptied, "Main" loads
    /// and the settings, credits and language windows close without giving back what
    /// they covered (CloseWindowsForTitleScreen, set by the windows' layer).
    static void ForceReturnToTitleScreen();
    static constexpr const char* MAIN_MENU_SCENE = "Main";
    static inline std::function<void()> CloseWindowsForTitleScreen;
    static int BackButtonCallbackCount();

    /// The per-frame back handling: when back was pressed this frame, drops the
    /// top entries whose window is gone and runs the live top one without
    /// removing it (its window's close pops it). With an empty stack, when
    /// quitting is allowed here, quitConfirmation runs (it asks "Quit Text").
    /// Returns whether an entry ran.
    static bool HandleBackButton(bool pressed, const std::function<void()>& quitConfirmation = {});

    /// The build list holds the main menu: quitting a level goes back to it instead of leaving the game.
    static inline bool MainMenuInBuild = false;

    /// A level was left through its Quit (or a new world opened): the main menu opens on the level select.
    static inline bool ReturnToLevelSelect = false;

    /// World just unlocked for the main menu to open (0 = none).
    static inline int newWorldUnlockNumber = 0;

    // ---- the mouse pointer (desktop) ----
    /// Seconds without the mouse moving or clicking before its pointer is hidden.
    static constexpr float MOUSE_HIDE_DELAY = 3.0f;
    /// Every frame on the desktop: shows the pointer when the mouse moves or clicks,
    /// hides it after MOUSE_HIDE_DELAY s without, and at once when keys or a pad are played.
    static void updateMouse(Vector2 mousePosition, bool mouseButton, bool keysOrPadUsed, float unscaledDelta);
    static void hideMouse();

    // ---- version check ----
    /// This build's version, compared with the published one.
    static constexpr int GameVersion = 10;
    /// The setting that names the published settings' address (http://host[:port]/path);
    /// empty or unset: no check.
    static constexpr const char* REMOTE_SETTINGS_URL = "remote_settings_url";
    /// The setting that names the game's store page (an http or https address) that the
    /// update notice's Download button opens; empty or unset: the notice has no button.
    static constexpr const char* STORE_PAGE_URL = "store_page_url";
    /// Seconds after the main menu opens before the check starts.
    static constexpr float VERSION_CHECK_DELAY = 1.0f;
    /// The whole request's time limit.
    static constexpr std::chrono::milliseconds VERSION_CHECK_TIMEOUT{3000};
    /// Starts the check (after VERSION_CHECK_DELAY) when an address is set; nothing otherwise.
    static void CheckIfNewVersionIsAvailable();
    /// Every frame: collects the check's answer. Calls OnNewVersionAvailable with the published
    /// version when it is above GameVersion; an unreachable server is logged and shows nothing.
    /// Returns whether an answer was collected this call.
    static bool PollVersionCheck();
    /// Shows the update notice (the menu sets it).
    static inline std::function<void(long long publishedVersion)> OnNewVersionAvailable;
    /// The published version the last check saw (0: none yet).
    static inline long long LastPublishedVersion = 0;

private:
    static std::vector<BackEntry> _BackButtonAction;
};
