/*
 * Passes a box's enter and exit events on to the camera, unless fixed limits or its own setting
 * rule the trigger out. awake() prepares the box and then calls init(), through which the initial
 * variant applies itself at once. The camera must awake before the triggers.
 */
#include "camera/CameraTrigger.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"

bool CameraTrigger::deactivateIfIgnored() {
    DeadzoneCamera* camera = DeadzoneCamera::Instance;
    if ((camera && camera->boundsSet) || disableInStandalone) {
        gameObject().setActive(false);
        return true;
    }
    return false;
}

void CameraTrigger::awake() {
    if (!DeadzoneCamera::Instance) {
        Log::errorf("CameraTrigger '{}': no DeadzoneCamera in the scene; create the camera first",
                    gameObject().name());
        return;
    }
    if (deactivateIfIgnored()) return;
    boxColl = getComponent<BoxCollider2D>();
    if (boxColl)
        boxColl->setIsTrigger(true);
    else
        Log::warningf("CameraTrigger '{}' has no box collider; only its creation can act", gameObject().name());
    init();
}

// Checked again on entry because setBounds() may have run after this trigger awoke.
void CameraTrigger::onTriggerEnter2D(Collider2D& other) {
    if (!DeadzoneCamera::Instance || deactivateIfIgnored()) return;
    DeadzoneCamera::Instance->triggerPosEnter(*this, false);
}

void CameraTrigger::onTriggerExit2D(Collider2D& other) {
    if (!DeadzoneCamera::Instance) return;
    DeadzoneCamera::Instance->triggerPosExit(*this);
}

void InitialCameraTrigger::init() {
    if (DeadzoneCamera::Instance) DeadzoneCamera::Instance->triggerPosEnter(*this, true);
}
