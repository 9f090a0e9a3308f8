/*
 * Fixes the fall line at the object's height when it awakes, then hands itself to the camera,
 * which must already exist.
 */
#include "camera/BottomLimit.h"

#include "camera/DeadzoneCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void BottomLimit::awake() {
    bottom = transform().position().y;
    if (!DeadzoneCamera::Instance) {
        Log::error("BottomLimit: no DeadzoneCamera in the scene; create the camera before the fall line");
        return;
    }
    DeadzoneCamera::Instance->bottomLimitZone = this;
}
