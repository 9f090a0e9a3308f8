#pragma once
// A box that steers the dead-zone camera while a body is inside it: it switches
// limits on (authored for the portrait view, converted by the camera), can lock
// x or y, sets a view mode and can hand the camera to a fixed target. Leaving
// it switches its limits off again. Ignored in a level whose limits are fixed
// by a StandaloneCameraLimit.
#include "camera/CameraLimit.h"
#include "camera/DeadzoneCamera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class BoxCollider2D;
class Collider2D;

class CameraTrigger : public Component {
public:
    // Settings (scene data).
    bool disableInStandalone = false;  ///< deactivate at creation and never act
    CameraLimit leftLimit, rightLimit, topLimit, bottomLimit;
    DeadzoneCamera::ViewMode viewMode = DeadzoneCamera::ViewMode::Normal;
    bool setStandAloneViewMode = false;  ///< use standAloneViewMode instead of viewMode
    DeadzoneCamera::ViewMode standAloneViewMode = DeadzoneCamera::ViewMode::Normal;
    bool forceViewMode = false;  ///< the view mode change does not wait for the player
    Ref<GameObject> followTarget;  ///< when set, the camera follows this object from entry on
    Vector3 followOffset;          ///< world units from followTarget

    BoxCollider2D* boxColl = nullptr;

    /// Deactivates itself under fixed limits or disableInStandalone; otherwise
    /// makes its box a trigger area and runs init().
    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    /// Nothing here; the initial trigger applies itself.
    virtual void init() {}

protected:
    /// True (and the object deactivated) when the trigger must not act.
    bool deactivateIfIgnored();
};

/// A camera trigger that applies itself once when the level is created, to give
/// the camera its starting limits and position.
class InitialCameraTrigger : public CameraTrigger {
public:
    void init() override;
};
