// The dead-zone camera's following, limits, glide, fall line and trigger
// conversions, driven frame by frame with a player position.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/BottomLimit.h"
#include "camera/CameraTrigger.h"
#include "camera/DeadzoneCamera.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/SettingsWindow.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

/// A camera object with a DeadzoneCamera on a 16:9 screen, in the normal view
/// mode, with the zone of the edge cases: x from −10 to 10, y from −5 to 10.
class DeadzoneCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Screen::reset();
        Screen::setSize(1920, 1080);
        GameObject* obj = GameObject::Create("Main Camera");
        obj->addComponent<Camera>();
        camera = obj->addComponent<DeadzoneCamera>();
        camera->setViewMode(DeadzoneCamera::ViewMode::Normal, true);
    }
    void TearDown() override {
        FrameLoop::instance().resetForTests();
        Screen::reset();
    }

    Vector3 pos() const { return camera->transform().position(); }
    void place(float x, float y) { camera->transform().setPosition({x, y, -10.0f}); }
    bool step(float px, float py) { return camera->updatePosition({px, py, 0.0f}, false, DT); }

    /// A fall line at y (a BottomLimit object registering with the camera).
    void addFallLine(float y) {
        GameObject* line = GameObject::Create("Bottom Limit");
        line->transform().setPosition({0.0f, y, 0.0f});
        line->addComponent<BottomLimit>();
    }

    DeadzoneCamera* camera = nullptr;
};

}  // namespace

TEST_F(DeadzoneCameraTest, CreationSizesTheLandscapeView) {
    EXPECT_EQ(DeadzoneCamera::Instance, camera);
    ASSERT_TRUE(camera->cam);
    EXPECT_FLOAT_EQ(camera->cam->orthographicSize(), 40.0f);
    EXPECT_FLOAT_EQ(camera->standAloneViewHeight, 80.0f);
    EXPECT_NEAR(camera->standAloneViewWidth, 80.0f * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(camera->viewPaddingForStandAlone, 1920.0f / 1300.0f, 1e-6f);
    // The normal zone is moved to start 15 below the centre, 25 high.
    EXPECT_FLOAT_EQ(camera->normalDeadZone.y, -15.0f);
    EXPECT_FLOAT_EQ(camera->normalDeadZone.height, 25.0f);
    EXPECT_FLOAT_EQ(camera->halfVerticalZone.y, -10.0f);
}

TEST_F(DeadzoneCameraTest, LeavingTheDeadZoneMovesTheCameraJustEnough) {
    struct Case { const char* label; Vector2 player; Vector2 expected; };
    const Case cases[] = {
        {"inside: no move", {5.0f, 3.0f}, {0.0f, 0.0f}},
        {"12 above the centre: up by 2 at once", {0.0f, 12.0f}, {0.0f, 2.0f}},
        {"8 below: the zone reaches 5 below the centre", {0.0f, -8.0f}, {0.0f, -3.0f}},
        {"13 to the right", {13.0f, 0.0f}, {3.0f, 0.0f}},
        {"11.5 to the left and 20 above", {-11.5f, 20.0f}, {-1.5f, 10.0f}},
    };
    for (const Case& c : cases) {
        place(0.0f, 0.0f);
        camera->_currentVelocity = Vector3::zero();
        EXPECT_FALSE(step(c.player.x, c.player.y));
        EXPECT_NEAR(pos().x, c.expected.x, 1e-4f) << c.label;
        EXPECT_NEAR(pos().y, c.expected.y, 1e-4f) << c.label;
        EXPECT_FLOAT_EQ(pos().z, -10.0f) << c.label;
    }
}

TEST_F(DeadzoneCameraTest, StopsAtLeftLimitUntilThePlayerNearsTheViewEdge) {
    const float halfWidth = camera->standAloneViewWidth / 2.0f;
    camera->leftLimit = {true, 0.0f};
    place(0.0f, 0.0f);
    // The player runs left, 1 unit per frame, from x = 0.
    for (float x = 0.0f; x > -120.0f; x -= 1.0f) {
        step(x, 0.0f);
        const float expected = x - 5.0f < -halfWidth ? x - 5.0f + halfWidth : 0.0f;
        ASSERT_NEAR(pos().x, expected, 1e-3f) << "player at " << x;
        // The player never comes closer than 5 to the view's left edge.
        ASSERT_GE(x - (pos().x - halfWidth), 5.0f - 1e-3f) << "player at " << x;
    }
    EXPECT_LT(pos().x, -30.0f);  // the camera did give way
}

TEST_F(DeadzoneCameraTest, RightLimitMarginMirrorsTheLeft) {
    const float halfWidth = camera->standAloneViewWidth / 2.0f;
    camera->rightLimit = {true, 10.0f};
    place(10.0f, 0.0f);
    step(10.0f + halfWidth, 0.0f);  // 5 beyond the margin: camera at player + 5 − half width
    EXPECT_NEAR(pos().x, 15.0f, 1e-3f);
}

TEST_F(DeadzoneCameraTest, TriggerLimitsAreConvertedForTheLandscapeView) {
    // 16:9: W = 142.22…, H = 80, p = 1920 / 1300.
    const float W = 80.0f * 16.0f / 9.0f, p = 1920.0f / 1300.0f;
    EXPECT_NEAR(camera->convertLeftLimit(10.0f), 10.0f - 28.125f - p + W / 2.0f, 1e-4f);
    EXPECT_NEAR(camera->convertRightLimit(10.0f), 10.0f + 28.125f + p - W / 2.0f, 1e-4f);
    EXPECT_NEAR(camera->convertTopLimit(10.0f), 10.0f + 50.0f - 40.0f, 1e-4f);
    EXPECT_NEAR(camera->convertBottomLimit(10.0f), 10.0f - 50.0f + 40.0f, 1e-4f);

    CameraTrigger ct;
    ct.leftLimit = {true, 10.0f};
    place(0.0f, 0.0f);
    camera->triggerPosEnter(ct, false);
    EXPECT_TRUE(camera->leftLimit.isActive);
    EXPECT_NEAR(camera->leftLimit.value, 10.0f - 28.125f - p + W / 2.0f, 1e-4f);
    EXPECT_FALSE(camera->rightLimit.isActive);
    EXPECT_TRUE(camera->fastTransitionTriggered);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);  // not activateNow: the camera glides there

    InitialCameraTrigger initial;
    initial.rightLimit = {true, 10.0f};
    camera->triggerPosEnter(initial, true);
    EXPECT_NEAR(pos().x, camera->rightLimit.value, 1e-4f);  // right limit alone moves the camera at once
}

TEST_F(DeadzoneCameraTest, LockOfBothLimitsSnapsX) {
    CameraTrigger lock;
    lock.leftLimit = {true, 20.0f};
    lock.rightLimit = {true, 20.0f};
    place(0.0f, 0.0f);
    camera->triggerPosEnter(lock, false);
    EXPECT_EQ(camera->leftLimit, (CameraLimit{true, 20.0f}));  // unconverted
    EXPECT_EQ(camera->rightLimit, (CameraLimit{true, 20.0f}));
    EXPECT_FLOAT_EQ(pos().x, 20.0f);
    // Following keeps x at the lock however the player runs: no glide in x.
    for (float px : {0.0f, 40.0f, -30.0f}) {
        step(px, 0.0f);
        EXPECT_NEAR(pos().x, 20.0f, 1e-4f) << px;
    }

    CameraTrigger yLock;
    yLock.topLimit = {true, 5.0f};
    yLock.bottomLimit = {true, 5.0f};
    camera->triggerPosEnter(yLock, false);
    EXPECT_FLOAT_EQ(pos().y, camera->convertTopLimit(5.0f));
    EXPECT_EQ(camera->bottomLimit, camera->topLimit);
}

TEST_F(DeadzoneCameraTest, GlideIsSpeedLimitedAndEndsWithinRootHalf) {
    CameraTrigger ct;
    ct.leftLimit = {true, 30.0f};
    place(0.0f, 0.0f);
    camera->triggerPosEnter(ct, false);
    const float target = camera->leftLimit.value;
    ASSERT_GT(target, 40.0f);
    const float playerX = 80.0f;  // right of the limit, clear of the side margin

    int frames = 0;
    float lastX = pos().x;
    while (camera->fastTransitionTriggered && frames < 10000) {
        const float before = pos().x;
        step(playerX, 0.0f);
        // Never faster than cameraMaxSpeed (gliding right).
        ASSERT_LE(pos().x - before, camera->cameraMaxSpeed * DT + 1e-4f) << frames;
        lastX = before;
        ++frames;
    }
    ASSERT_FALSE(camera->fastTransitionTriggered);
    // The glide ended in the frame that started within √0.5 of the target.
    EXPECT_LT(std::fabs(lastX - target), std::sqrt(0.5f) + 1e-4f);
    EXPECT_GT(frames, 100);
    // From then on the camera follows hard: the leftover smoothing speed dies
    // out within a few frames and the camera rests inside the dead zone.
    for (int i = 0; i < 30; ++i) step(playerX, 0.0f);
    const float rest = pos().x;
    step(playerX, 0.0f);
    EXPECT_FALSE(camera->fastTransitionTriggered);
    EXPECT_FLOAT_EQ(pos().x, rest);
    EXPECT_NEAR(rest, target, 0.2f);
    EXPECT_GE(rest, target);
}

TEST_F(DeadzoneCameraTest, GlidingLeftMayGoTwiceAsFast) {
    CameraTrigger ct;
    ct.rightLimit = {true, -60.0f};
    place(0.0f, 0.0f);
    camera->triggerPosEnter(ct, false);
    float fastest = 0.0f;
    for (int i = 0; i < 600 && camera->fastTransitionTriggered; ++i) {
        const float before = pos().x;
        step(0.0f, 0.0f);
        fastest = std::max(fastest, before - pos().x);
    }
    EXPECT_LE(fastest, 2.0f * camera->cameraMaxSpeed * DT + 1e-4f);
    EXPECT_GT(fastest, camera->cameraMaxSpeed * DT);
}

TEST_F(DeadzoneCameraTest, LeavingATriggerSwitchesItsLimitsOffAndGlides) {
    CameraTrigger ct;
    ct.leftLimit = {true, 10.0f};
    ct.topLimit = {true, 3.0f};
    camera->rightLimit = {true, 99.0f};  // not the trigger's: stays
    camera->triggerPosEnter(ct, false);
    camera->fastTransitionTriggered = false;
    camera->triggerPosExit(ct);
    EXPECT_EQ(camera->leftLimit, CameraLimit{});
    EXPECT_EQ(camera->topLimit, CameraLimit{});
    EXPECT_EQ(camera->rightLimit, (CameraLimit{true, 99.0f}));
    EXPECT_TRUE(camera->fastTransitionTriggered);
}

TEST_F(DeadzoneCameraTest, FixedBoundsLockOrLimitAndIgnoreTriggers) {
    const float W = camera->standAloneViewWidth;
    // Narrower than the view: x locked to the box centre; y only at the top.
    camera->setBounds(Bounds({50.0f, 30.0f, 0.0f}, {100.0f, 60.0f, 0.0f}), true, false);
    EXPECT_TRUE(camera->boundsSet);
    EXPECT_EQ(camera->leftLimit, (CameraLimit{true, 50.0f}));
    EXPECT_EQ(camera->rightLimit, (CameraLimit{true, 50.0f}));
    EXPECT_EQ(camera->topLimit, (CameraLimit{true, 60.0f - 40.0f}));
    EXPECT_FALSE(camera->bottomLimit.isActive);

    // Wider: limits half a view inside; lower than the view with both: y locked.
    camera->setBounds(Bounds({0.0f, 0.0f, 0.0f}, {400.0f, 50.0f, 0.0f}), true, true);
    EXPECT_NEAR(camera->leftLimit.value, -200.0f + W / 2.0f, 1e-4f);
    EXPECT_NEAR(camera->rightLimit.value, 200.0f - W / 2.0f, 1e-4f);
    EXPECT_EQ(camera->topLimit, (CameraLimit{true, 0.0f}));
    EXPECT_EQ(camera->bottomLimit, (CameraLimit{true, 0.0f}));

    CameraTrigger ct;
    ct.leftLimit = {true, -500.0f};
    const CameraLimit before = camera->leftLimit;
    camera->triggerPosEnter(ct, true);
    camera->triggerPosExit(ct);
    EXPECT_EQ(camera->leftLimit, before);
    EXPECT_FALSE(camera->fastTransitionTriggered);
}

TEST_F(DeadzoneCameraTest, FallLineStopsTheCameraAndKillsBelowTheView) {
    addFallLine(-20.0f);
    ASSERT_TRUE(camera->bottomLimitZone);
    EXPECT_FLOAT_EQ(camera->fallLine(), -20.0f);
    place(0.0f, 0.0f);
    // The player falls 1 unit per frame; the camera follows down to the line.
    bool died = false;
    float y = 0.0f;
    for (; y > -200.0f && !died; y -= 1.0f) {
        died = step(0.0f, y);
        ASSERT_GE(pos().y, -20.0f - 1e-4f);
    }
    EXPECT_TRUE(died);
    EXPECT_FLOAT_EQ(pos().y, -20.0f);
    // Dies in the frame it is first below the view's bottom edge (−20 − 40).
    EXPECT_FLOAT_EQ(y + 1.0f, -61.0f);
}

TEST_F(DeadzoneCameraTest, DeadOrFinishedPlayerFreezesTheCamera) {
    place(3.0f, 4.0f);
    EXPECT_FALSE(camera->updatePosition({100.0f, 100.0f, 0.0f}, true, DT));
    EXPECT_EQ(pos(), (Vector3{3.0f, 4.0f, -10.0f}));
}

TEST_F(DeadzoneCameraTest, ViewModeChangeWaitsForThePlayer) {
    addFallLine(-100.0f);
    camera->middleDeadZone = {-2.0f, -2.0f, 4.0f, 4.0f};
    place(0.0f, 0.0f);
    camera->setViewMode(DeadzoneCamera::ViewMode::Middle, false);
    EXPECT_TRUE(camera->viewModeChanged);
    step(3.0f, 0.0f);  // outside the new zone on a free side: waits
    EXPECT_EQ(pos().x, 0.0f);
    EXPECT_TRUE(camera->viewModeChanged);
    step(1.0f, 0.0f);  // inside: follows again
    EXPECT_FALSE(camera->viewModeChanged);
    step(3.0f, 0.0f);
    EXPECT_NEAR(pos().x, 1.0f, 1e-4f);

    // Forced: no waiting; Up uses the normal zone.
    camera->setViewMode(DeadzoneCamera::ViewMode::Up, true);
    EXPECT_FALSE(camera->viewModeChanged);
    EXPECT_EQ(camera->viewMode, DeadzoneCamera::ViewMode::Up);
    EXPECT_EQ(camera->deadzone.width, camera->normalDeadZone.width);
}

TEST_F(DeadzoneCameraTest, FollowTargetReplacesFollowing) {
    GameObject* spot = GameObject::Create("Spot");
    spot->transform().setPosition({40.0f, 7.0f, 0.0f});
    CameraTrigger ct;
    ct.followTarget = spot;
    ct.followOffset = {1.0f, 2.0f, -10.0f};
    camera->triggerPosEnter(ct, false);
    step(-50.0f, -50.0f);
    EXPECT_EQ(pos(), (Vector3{41.0f, 9.0f, -10.0f}));
}

TEST(DeadzoneCameraHandedness, LeftHandedPlayMirrorsThePicture) {
    FrameLoop::instance().resetForTests();
    PlayerPrefsWrapper::ResetForTests();
    PlayerPrefsWrapper::SetUseWrapper(true);
    for (const bool leftHanded : {false, true}) {
        PlayerPrefsWrapper::SetInt(SettingsWindow::SETTINGS_LEFT_HANDED,
                                   static_cast<int>(leftHanded ? SettingsWindow::Value::On : SettingsWindow::Value::Off));
        GameObject* obj = GameObject::Create("Main Camera");
        obj->setActive(false);
        obj->transform().setLocalPosition({0.0f, 0.0f, -10.0f});
        Camera* cam = obj->addComponent<Camera>();
        obj->addComponent<DeadzoneCamera>();
        obj->setActive(true);
        const Vector3 local = obj->transform().localPosition();
        EXPECT_FLOAT_EQ(local.z, leftHanded ? 10.0f : -10.0f) << leftHanded;
        EXPECT_EQ(obj->transform().localEulerAngles(), (leftHanded ? Vector3{0, 180, 0} : Vector3{0, 0, 0}));
        // A point right of the camera shows on the right, or mirrored on the left.
        const float vx = cam->worldToViewportPoint({10.0f, 0.0f, 0.0f}).x;
        EXPECT_EQ(vx > 0.5f, !leftHanded) << vx;
        GameObject::Destroy(obj);
        FrameLoop::instance().resetForTests();
    }
    PlayerPrefsWrapper::ResetForTests();
}
