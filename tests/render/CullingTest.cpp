// Sprites wholly outside the view are skipped; any that reaches into it is drawn,
// whatever the camera's rotation or mirroring.
#include "RenderFixture.h"

namespace {
struct CullCase {
    const char* name;
    float cameraRotation;  ///< degrees about z
    bool mirrored;
    Vector2 position;        ///< of a 1 × 1 sprite
    float spriteRotation;  ///< degrees about z
    bool drawn;
};

// Camera at the origin, orthographic size 5 on 1280 × 720: the view is
// 17.78 × 10 units (half: 8.889 × 5).
const CullCase CASES[] = {
    {"edge just inside on the right", 0, false, {9.38f, 0}, 0, true},
    {"just past the right edge", 0, false, {9.40f, 0}, 0, false},
    {"edge just inside at the top", 0, false, {0, 5.49f}, 0, true},
    {"just past the top", 0, false, {0, 5.51f}, 0, false},
    {"turned corner reaches in", 0, false, {9.58f, 0}, 45, true},
    {"turned corner stays out", 0, false, {9.61f, 0}, 45, false},
    {"turned camera sees far up", 90, false, {0, 9.3f}, 0, true},
    {"turned camera does not see far right", 90, false, {5.6f, 0}, 0, false},
    {"mirrored camera, left edge inside", 0, true, {-9.38f, 0}, 0, true},
    {"mirrored camera, past the left edge", 0, true, {-9.40f, 0}, 0, false},
};
}  // namespace

TEST_F(RenderTest, SpritesOutsideTheViewAreSkippedAndAnyReachingInIsDrawn) {
    for (const CullCase& c : CASES) {
        SCOPED_TRACE(c.name);
        FrameLoop::instance().resetForTests();
        Camera* cam = makeCamera(0, 0, 5, c.mirrored);
        if (c.cameraRotation != 0.0f) cam->transform().setRotationZ(c.cameraRotation);
        GameObject* go = GameObject::Create("Sprite");
        go->transform().setPosition({c.position.x, c.position.y, 0});
        go->transform().setRotationZ(c.spriteRotation);
        go->addComponent<SpriteRenderer>()->setSize({1, 1});
        RenderSystem::instance().drawFrame();
        EXPECT_EQ(device.calls().size(), c.drawn ? 1u : 0u);
    }
}
