#pragma once
// The gamepad and keyboard facade: reads the named actions of player 0 once per
// frame into static values that the touch input turns into the player's
// commands when touch is not the current control scheme. Also reports a
// gamepad going away (the level pauses).
//
// Runs before InputController early in every frame (earlyUpdate, executionOrder).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class GameObject;

class CrossPlatformInputManager : public Component {
public:
    static CrossPlatformInputManager* Instance;

    /// Raw axes: x = "Horizontal", y = "Vertical", each clamped to −1 … 1 (NaN reads 0).
    static Vector2 _HorizontalVerticalVal;
    static bool _IsPressingJumpButton;
    static bool _IsPressingRestartButton;
    /// "Back" or Escape went down this frame.
    static bool _IsPressingCancelButton;
    /// "Options" went down this frame.
    static bool _IsPressingOptionsButton;

    bool gamepadIsConnected = false;
    /// The interface input module of the remapping service (scene data; may be missing).
    Ref<GameObject> remapperInputModule;

    static Vector2 GetHorizontalVerticalVal() { return _HorizontalVerticalVal; }
    static bool IsPressingJumpButton() { return _IsPressingJumpButton; }
    static bool IsPressingRestartButton() { return _IsPressingRestartButton; }
    static bool IsPressingOptionsButton() { return _IsPressingOptionsButton; }
    static bool IsPressingCancelButton() { return _IsPressingCancelButton; }

    static void UpdateForCustomControls();
    void EnableRemapperInputModel();

    // Event fan-out receivers.
    static void OnMainMenuOpened();
    static void LevelLoaded();

    /// Every value back to the program's start (tests).
    static void ResetStatics();

    void awake() override;
    void earlyUpdate() override;
    void onDestroy() override;
    int executionOrder() const override { return -40; }

    /// Reads the actions now (the frame's early update calls it when due).
    void readActions();
    /// readActions unless it already ran in this frame (the touch input calls
    /// it when a key switches the scheme away from touch).
    void readActionsOnce();

private:
    long long lastReadFrame_ = -1;  ///< Time::frameCount() of the last readActions
};
