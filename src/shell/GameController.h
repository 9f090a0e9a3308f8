#pragma once
// The application controller, as the level reaches it: the world's music, the
// music's low-pass filter and the back-button stack through which every open
// window answers the platform's back or cancel button. The rest of the
// controller (version check, cloud notifications) comes with the main menu.
#include <functional>
#include <vector>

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
    static int BackButtonCallbackCount();

    /// The per-frame back handling: when back was pressed this frame, drops the
    /// top entries whose window is gone and runs the live top one without
    /// removing it (its window's close pops it). With an empty stack, when
    /// quitting is allowed here, quitConfirmation runs (it asks "Quit Text").
    /// Returns whether an entry ran.
    static bool HandleBackButton(bool pressed, const std::function<void()>& quitConfirmation = {});

    /// World just unlocked for the main menu to open (0 = none).
    static inline int newWorldUnlockNumber = 0;

private:
    static std::vector<BackEntry> _BackButtonAction;
};
