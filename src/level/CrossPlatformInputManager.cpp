/*
 * Polls the named actions into static values early in the frame, so that later readers in the same
 * frame see one consistent set. earlyUpdate refreshes the cancel value in every scheme and goes on
 * to readActions unless touch is in use outside the main menu. readActions also watches the number
 * of pads and reports the change between none and some. A switch away from touch within a frame
 * goes through readActionsOnce, which relies on the frame number readActions leaves behind.
 */
#include "level/CrossPlatformInputManager.h"

#include <cmath>

#include "level/InputController.h"
#include "level/ProgressBridge.h"
#include "level/WindowHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "shell/EventListeners.h"

CrossPlatformInputManager* CrossPlatformInputManager::Instance = nullptr;
Vector2 CrossPlatformInputManager::_HorizontalVerticalVal;
bool CrossPlatformInputManager::_IsPressingJumpButton = false;
bool CrossPlatformInputManager::_IsPressingRestartButton = false;
bool CrossPlatformInputManager::_IsPressingCancelButton = false;
bool CrossPlatformInputManager::_IsPressingOptionsButton = false;

namespace {
float axisValue(InputActions::Id action) {
    const float v = InputActions::getAxisRaw(action);
    // Must come before the clamp: NaN compares false with both bounds and would pass through it
    // unchanged. An infinite value also reads 0, not 1.
    if (!std::isfinite(v)) return 0.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

// Clears only the polled values; Instance and the pad flag belong to the living component and
// stay.
void CrossPlatformInputManager::ResetStatics() {
    _HorizontalVerticalVal = {};
    _IsPressingJumpButton = false;
    _IsPressingRestartButton = false;
    _IsPressingCancelButton = false;
    _IsPressingOptionsButton = false;
}

void CrossPlatformInputManager::awake() { Instance = this; }

void CrossPlatformInputManager::onDestroy() {
    // If another component has taken over Instance in the meantime, it stays registered.
    if (Instance == this) Instance = nullptr;
}

void CrossPlatformInputManager::earlyUpdate() {
    // The back button (Esc, which a phone's back key arrives as, or a pad's B)
    // answers in every scheme: touch play has no other way back.
    _IsPressingCancelButton = InputActions::getButtonDown("Back") || Input::GetKeyDown(KeyCode::Escape);
    // In touch play the other values keep their last state and nobody reads them.
    if (!ProgressBridge::mainMenuOpen() && InputController::CurrentControlSchemeIsTouch) return;
    readActions();
}

void CrossPlatformInputManager::readActionsOnce() {
    // When earlyUpdate has already read in this frame the numbers match and nothing happens; after
    // its early return for touch they differ, and the values left from before are replaced.
    if (lastReadFrame_ != Time::frameCount()) readActions();
}

void CrossPlatformInputManager::readActions() {
    lastReadFrame_ = Time::frameCount();
    // Read every frame: the names are looked up once.
    static const InputActions::Id horizontal = InputActions::id("Horizontal");
    static const InputActions::Id vertical = InputActions::id("Vertical");
    static const InputActions::Id jump = InputActions::id("Jump");
    static const InputActions::Id restart = InputActions::id("Restart");
    static const InputActions::Id back = InputActions::id("Back");
    static const InputActions::Id options = InputActions::id("Options");
    _HorizontalVerticalVal = {axisValue(horizontal), axisValue(vertical)};
    _IsPressingJumpButton = InputActions::getButton(jump);
    _IsPressingRestartButton = InputActions::getButton(restart);
    _IsPressingCancelButton = InputActions::getButtonDown(back) || Input::GetKeyDown(KeyCode::Escape);
    _IsPressingOptionsButton = InputActions::getButtonDown(options);

    const int pads = Input::gamepadCount();
    // The flag turns the count into single events: going from 2 pads to 1 reports nothing, from 1
    // to 0 pauses and reports once. It starts false, so a pad present from the beginning is
    // reported as connected by the first read. While touch play skips this method, a change is
    // noticed only at the next read.
    if (pads == 0 && gamepadIsConnected) {
        gamepadIsConnected = false;
        ProgressBridge::raiseForcePause();
        EventListeners::GamepadDisconnected();
    } else if (pads > 0 && !gamepadIsConnected) {
        gamepadIsConnected = true;
        EventListeners::GamepadConnected();
    }
}

// The hook, when set, takes the place of the scene's own module; with neither a hook nor an
// Instance the call does nothing.
void CrossPlatformInputManager::UpdateForCustomControls() {
    // Menu navigation goes to the remapping service's own input module.
    if (WindowHooks::AddRemapperInputModule) WindowHooks::AddRemapperInputModule();
    else if (Instance) Instance->EnableRemapperInputModel();
}

void CrossPlatformInputManager::EnableRemapperInputModel() {
    if (remapperInputModule) remapperInputModule->setActive(true);
}

void CrossPlatformInputManager::OnMainMenuOpened() { UpdateForCustomControls(); }
void CrossPlatformInputManager::LevelLoaded() { UpdateForCustomControls(); }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration crossPlatformInputManagerStatics("CrossPlatformInputManager", &CrossPlatformInputManager::ResetStatics);
}  // namespace
