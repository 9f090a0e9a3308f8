/*
 * Keeps a separate shadow object at the player's position and switches it on or off as the
 * player's active state changes.
 */
#include "level/PlayerShadow.h"

#include "level/LevelEvents.h"
#include "level/PlayerController.h"
#include "platform/core/GameObject.h"

PlayerShadow* PlayerShadow::Instance = nullptr;

void PlayerShadow::awake() {
    Instance = this;
    LevelEvents::connect();
    if (shadowTrans) shadowTrans->setParent(nullptr, true);
}

void PlayerShadow::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerShadow::lateUpdate() {
    if (shadowTrans && PlayerController::Instance)
        shadowTrans->setPosition(PlayerController::Instance->transform().position());
}

void PlayerShadow::PlayerActiveStateChanged(bool val) {
    if (!Instance || !Instance->shadowTrans) return;
    // Being active is not enough: after a death or the end point, a call with true still leaves
    // the shadow hidden.
    Instance->shadowTrans->gameObject().setActive(val && !PlayerController::IsDead &&
                                                  !PlayerController::EndPointReached);
}
