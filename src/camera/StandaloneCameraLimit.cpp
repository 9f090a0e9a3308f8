/*
 * At creation, hands the bounds of the object's box collider and the chosen view mode to the
 * dead-zone camera, which must already exist. If the collider or the camera is missing, it logs an
 * error and leaves the camera alone.
 */
#include "camera/StandaloneCameraLimit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"

void StandaloneCameraLimit::awake() {
    boxColl = getComponent<BoxCollider2D>();
    if (!boxColl) {
        Log::errorf("StandaloneCameraLimit '{}' needs a box collider for its bounds", gameObject().name());
        return;
    }
    if (!DeadzoneCamera::Instance) {
        Log::errorf("StandaloneCameraLimit '{}': no DeadzoneCamera in the scene; create the camera first",
                    gameObject().name());
        return;
    }
    boxColl->setIsTrigger(true);
    DeadzoneCamera::Instance->setBounds(boxColl->bounds(), respectTopLimit, respectBottomLimit);
    DeadzoneCamera::Instance->setViewMode(viewMode, false);
}
