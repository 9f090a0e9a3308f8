// The dead-zone camera's links to the player and the stored settings.
#include "camera/DeadzoneCamera.h"
#include "level/PlayerController.h"
#include "shell/SettingsWindow.h"

// The pointer is borrowed from the player instance, so fetch it again instead of keeping it.
GameObject* DeadzoneCamera::findPlayer() const {
    return PlayerController::Instance ? &PlayerController::Instance->gameObject() : nullptr;
}

// Both flags are static, so this answers even without a player instance.
bool DeadzoneCamera::playerStopped() const { return PlayerController::IsDead || PlayerController::EndPointReached; }

// Does nothing without a player instance.
void DeadzoneCamera::killPlayerByFall() const {
    if (PlayerController::Instance) PlayerController::Instance->die(nullptr);
}

bool DeadzoneCamera::leftHandedPlay() { return SettingsWindow::IsLeftHanded(); }
