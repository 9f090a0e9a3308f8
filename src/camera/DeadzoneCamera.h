#pragma once
// The level camera: follows the player with a dead zone (a rectangle relative to
// the camera inside which the player moves without moving the camera), kept
// inside up to four limits, steered by camera triggers, and owner of the fall
// death below the level's BottomLimit.
//
// Levels are laid out for a portrait view MOBILE_VIEW_WIDTH × MOBILE_VIEW_HEIGHT;
// the camera shows a landscape view 80 units high and converts limits authored
// for the portrait view (convertLeftLimit and friends).
//
// Runs after every update (lateUpdate), so the player has moved for the frame.
#include "camera/CameraLimit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/widgets/Rect.h"

class BottomLimit;
class Camera;
class CameraTrigger;

class DeadzoneCamera : public Component {
public:
    enum class ViewMode { Normal = 0, Down = 1, Up = 2, Middle = 3, HalfVertical = 4 };
    /// Member names in value order, as level maps write them.
    static constexpr const char* VIEW_MODE_NAMES[] = {"Normal", "Down", "Up", "Middle", "HalfVertical"};

    /// The portrait view the levels are laid out for, world units.
    static constexpr float MOBILE_VIEW_WIDTH = 56.25f;
    static constexpr float MOBILE_VIEW_HEIGHT = 100.0f;
    /// World units the player keeps from the view's side edge beyond a side limit.
    static constexpr float PADDING_FOR_CAMERA_FROM_PLAYER = 5.0f;
    /// Half height of the landscape view, world units.
    static constexpr float ORTHOGRAPHIC_SIZE = 40.0f;
    /// Squared distance (world units²) under which a glide ends.
    static constexpr float GLIDE_END_SQR_DISTANCE = 0.5f;

    /// The camera of the current level scene (set when created).
    static DeadzoneCamera* Instance;

    // Settings (scene data).
    ViewMode viewMode = ViewMode::Normal;
    /// Dead zones per view mode, world units relative to the camera's centre
    /// (player position − camera position). x, y is the lower-left corner.
    Rect normalDeadZone{-10.0f, -15.0f, 20.0f, 25.0f};
    Rect downDeadZone{-10.0f, -30.0f, 20.0f, 20.0f};
    Rect middleDeadZone{-10.0f, -10.0f, 20.0f, 20.0f};
    Rect halfVerticalZone{-10.0f, -10.0f, 20.0f, 30.0f};
    CameraLimit leftLimit, rightLimit, topLimit, bottomLimit;
    float cameraSpeed = 0.1f;     ///< smoothing time of a glide, seconds
    float cameraMaxSpeed = 5.0f;  ///< top glide speed, world units per second (doubled gliding left)
    /// The level's fall line; set by the BottomLimit when it is created.
    Ref<BottomLimit> bottomLimitZone;

    // State.
    Camera* cam = nullptr;
    Ref<GameObject> target;  ///< the player
    Rect deadzone;           ///< the active dead zone
    Vector3 smoothPos;       ///< where the camera should be
    Vector3 current;         ///< where the camera is at the start of the step
    Vector3 _currentVelocity;
    bool boundsSet = false;               ///< a StandaloneCameraLimit fixed the limits
    bool fastTransitionTriggered = false;  ///< a glide is under way
    bool viewModeChanged = false;         ///< waiting for the player to come inside the new dead zone
    float standAloneViewHeight = 0.0f;    ///< view height, world units
    float standAloneViewWidth = 0.0f;     ///< view width, world units
    float viewPaddingForStandAlone = 0.0f;  ///< screen width in pixels / 1300
    bool followingTarget = false;
    Ref<GameObject> followTarget;
    Vector3 followOffset;

    /// Late: follows the player after it has ridden its platform for the frame.
    int executionOrder() const override { return 100; }

    /// Creation: Instance, camera size 40, dead-zone adjustments, view size,
    /// the left-handed mirror.
    void awake() override;
    /// Takes the player as target and places the camera.
    void start() override;
    /// Follows the player (updatePosition) and kills it on a fall.
    void lateUpdate() override;
    void onDestroy() override;

    /// Switches the view mode; unless forced, the camera then waits until the
    /// player is inside the new dead zone.
    void setViewMode(ViewMode v, bool force);
    /// Fixes the limits to a world box (a collider's bounds); camera triggers
    /// are ignored from then on. top/bottom: also limit y.
    void setBounds(const Bounds& bounds, bool top, bool bottom);
    /// Applies a trigger's limits, view mode and follow target. activateNow moves
    /// the camera to a single side limit at once (initial triggers).
    void triggerPosEnter(const CameraTrigger& ct, bool activateNow);
    /// Switches off the limits the trigger uses and glides back.
    void triggerPosExit(const CameraTrigger& ct);

    /// One frame of following (steps of the frame after all updates) for a
    /// player at playerPos; playerStopped: dead or at the end point. Moves the
    /// camera's transform; returns true when the player has dropped out of the
    /// view below the fall line and must die by a fall.
    bool updatePosition(Vector3 playerPos, bool playerStopped, float deltaTime);

    /// Sizes the view from the camera's orthographic size and the screen
    /// (creation step 3; also used by tests for other screens).
    void computeViewSize(int screenWidthPixels, int screenHeightPixels);

    /// Limits authored for the portrait view, converted for the real view.
    float convertLeftLimit(float v) const;
    float convertRightLimit(float v) const;
    float convertTopLimit(float v) const;
    float convertBottomLimit(float v) const;

    /// World y of the fall line; −infinity without a BottomLimit.
    float fallLine() const;

private:
    /// Screen size (pixels) the view was last sized for; a change resizes it.
    int sizedForScreenWidth_ = 0;
    int sizedForScreenHeight_ = 0;
    void followScreenSize();
    /// Whether the player is below the bottom edge of the camera's view.
    bool belowView(Vector3 playerPos) const;
    void setCameraX(float x);
    void setCameraY(float y);
    /// The player's transform, or nullptr when there is none in the scene.
    GameObject* findPlayer() const;
    /// Reads the player's dead / end-point flags; kills it by a fall.
    bool playerStopped() const;
    void killPlayerByFall() const;
    /// Left-handed play (the stored setting).
    static bool leftHandedPlay();
};
