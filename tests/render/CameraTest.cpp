#include <cmath>

#include "RenderFixture.h"

namespace {
struct ConversionCase {
    const char* name;
    bool mirrored;
    float rotationZ;  ///< camera roll, degrees
    Vector3 world;
    Vector3 expectedScreen;  ///< pixels, y up
};

void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// Camera at (3, 2), orthographic size 5 on a 1280 × 720 screen: 72 pixels per unit,
// the view spans x 3 ± 8.889 and y 2 ± 5.
TEST_F(RenderTest, WorldToScreenAndBackMatchForPlainMirroredAndRolledCameras) {
    const ConversionCase cases[] = {
        {"centre", false, 0, {3, 2, 0}, {640, 360, 10}},
        {"one unit right and up", false, 0, {4, 3, 0}, {712, 432, 10}},
        {"top-right corner", false, 0, {3 + 80.0f / 9.0f, 7, 0}, {1280, 720, 10}},
        {"mirrored centre", true, 0, {3, 2, 0}, {640, 360, 10}},
        // Left-handed play: world +x shows on the left of the picture; up stays up.
        {"mirrored one unit right", true, 0, {4, 2, 0}, {568, 360, 10}},
        {"mirrored one unit up", true, 0, {3, 3, 0}, {640, 432, 10}},
        // Rolled 90° anticlockwise: world +x points down the screen.
        {"rolled 90", false, 90, {4, 2, 0}, {640, 288, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::instance().resetForTests();
        Camera* cam = makeCamera(3, 2, 5, c.mirrored);
        cam->transform().setLocalEulerAngles({0, c.mirrored ? 180.0f : 0.0f, c.rotationZ});
        const Vector3 screen = cam->worldToScreenPoint(c.world);
        expectNear(screen, c.expectedScreen);
        expectNear(cam->screenToWorldPoint(screen), c.world);
        const Vector3 vp = cam->worldToViewportPoint(c.world);
        expectNear(cam->viewportToScreenPoint(vp), screen);
        expectNear(cam->screenToViewportPoint(screen), vp);
        expectNear(cam->viewportToWorldPoint(vp), c.world);
    }
}

TEST_F(RenderTest, ViewportFollowsScreenSizeAndPixelOverride) {
    Camera* cam = makeCamera(0, 0, 10);
    Screen::setSize(1000, 500);  // aspect 2: the view is 40 × 20 units
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    Vector3 vp = cam->worldToViewportPoint({10, 5, 0});
    EXPECT_NEAR(vp.x, 0.75f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.75f, 1e-5f);
    cam->setPixelSize(400, 400);  // square target: the view is 20 × 20
    vp = cam->worldToViewportPoint({10, 5, 0});
    EXPECT_NEAR(vp.x, 1.0f, 1e-5f);
    EXPECT_NEAR(cam->worldToScreenPoint({10, 5, 0}).y, 300.0f, 1e-3f);
}

TEST_F(RenderTest, BadOrthographicSizeIsRefused) {
    Camera* cam = makeCamera(0, 0, 4);
    cam->setOrthographicSize(0.0f);
    cam->setOrthographicSize(NAN);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 4.0f);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedEnabledOne) {
    GameObject* other = GameObject::Create("Other");
    Camera* untagged = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), untagged);
    Camera* tagged = makeCamera(0, 0, 5);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), untagged);
}

// The drawn picture agrees with the conversions: a sprite right of a mirrored
// camera lands left of the target's centre.
TEST_F(RenderTest, MirroredCameraDrawsTheWorldMirrored) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        FrameLoop::instance().resetForTests();
        Camera* cam = makeCamera(0, 0, 5, mirrored);
        GameObject* go = GameObject::Create("Sprite");
        go->transform().setPosition({2, 1, 0});
        go->addComponent<SpriteRenderer>();
        RenderSystem::instance().drawFrame();
        ASSERT_EQ(device.calls().size(), 1u);
        const Vector2 c = centroid(device.calls()[0]);
        const Vector3 expected = cam->worldToScreenPoint({2, 1, 0});
        EXPECT_NEAR(c.x, expected.x, 1e-2f);
        EXPECT_NEAR(c.y, 720.0f - expected.y, 1e-2f);  // device y is down
        EXPECT_EQ(c.x < 640.0f, mirrored);
    }
}
