// Poses through the hierarchy: parenting that keeps or resets local values,
// the x/y mirror angles, axes and space conversions.
#include "CoreFixture.h"

#include "platform/core/Log.h"

namespace {

using TransformTest = CoreTest;

// Each component is checked with EXPECT, not ASSERT, so one failure still reports the others. The
// tolerance is absolute and leaves room for the rounding that sines and cosines bring in.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
void expectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& child = GameObject::Create("child")->transform();
    parent.setPosition({10, 0, 0});
    parent.setRotationZ(90.0f);
    parent.setLocalScale({2, 2, 1});
    child.setParent(&parent, false);
    child.setLocalPosition({1, 0, 0});
    // Local values go through scale, then turn, then shift: (1, 0) doubles to (2, 0), turns 90° to
    // (0, 2), and the parent's (10, 0) makes it (10, 2).
    expectNear(child.position(), {10, 2, 0});
    EXPECT_NEAR(child.rotationZ(), 90.0f, 1e-3f);
    expectNear(child.lossyScale(), {2, 2, 1});
    // The inverse undoes those steps backwards: subtract (10, 0) to get (0, 2), turn back to (2,
    // 0), halve to (1, 0).
    expectNear(parent.inverseTransformPoint({10, 2, 0}), {1, 0, 0});
    expectNear(child.inverseTransformPoint({10, 2, 0}), {0, 0, 0});
    // The child adds no scale of its own, so 0.5 grows to 1 through the parent and points along +y
    // from (10, 2).
    expectNear(child.transformPoint({0.5f, 0, 0}), {10, 3, 0});
    // The axes are directions of length one: the parent's scale of 2 must not show up here.
    expectNear(child.right(), {0, 1});
    expectNear(child.up(), {-1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    struct Case {
        bool worldPositionStays;
        // The pose expected after setParent. Keeping the world pose: the offset (2, 1) - (5, 0) =
        // (-3, 1) turned back by 90° is (1, 3), and 30 - 90 = -60 reads as 300. Keeping local
        // values: (2, 1) turned by 90° is (-1, 2), plus (5, 0) gives (4, 2), and the angle is 30 +
        // 90 = 120.
        Vector3 local, world;
        float localZ, worldZ;
    };
    // Parent at (5, 0) turned 90°; child at world (2, 1) turned 30°.
    const Case cases[] = {{true, {1, 3, 0}, {2, 1, 0}, 300.0f, 30.0f},
                          {false, {2, 1, 0}, {4, 2, 0}, 30.0f, 120.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays);
        FrameLoop::instance().resetForTests();
        Transform& parent = GameObject::Create("parent")->transform();
        parent.setPosition({5, 0, 0});
        parent.setRotationZ(90.0f);
        Transform& child = GameObject::Create("child")->transform();
        child.setPosition({2, 1, 0});
        child.setRotationZ(30.0f);
        child.setParent(&parent, c.worldPositionStays);
        expectNear(child.localPosition(), c.local);
        expectNear(child.position(), c.world);
        EXPECT_NEAR(child.localEulerAngles().z, c.localZ, 1e-3f);
        EXPECT_NEAR(child.rotationZ(), c.worldZ, 1e-3f);
        // And back out to the root, keeping the world pose.
        child.setParent(nullptr);
        // Leaving out the second argument keeps the world pose, so both cases must stay where the
        // first setParent put them.
        expectNear(child.position(), c.world);
        EXPECT_NEAR(child.rotationZ(), c.worldZ, 1e-3f);
    }
}

TEST_F(TransformTest, MirrorAnglesAreKeptAndFlipTheAxes) {
    Transform& t = GameObject::Create("mirrored")->transform();
    // The z turn applies first and the y turn second: right becomes (0.866, 0.5) at 30°, then the
    // half turn about y negates x. The same orientation could be written as (180, 0, 210), so the
    // reads below also require that the angles come back as they were set.
    t.setEulerAngles({0, 180, 30});
    Vector3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-4f);
    EXPECT_NEAR(e.y, 180.0f, 1e-4f);
    EXPECT_NEAR(e.z, 30.0f, 1e-4f);
    // 180° about y mirrors x: right points left (turned by the z angle).
    expectNear(t.right(), {-std::cos(30 * Mathf::Deg2Rad), std::sin(30 * Mathf::Deg2Rad)});
    expectNear(t.transformPoint({1, 0, 0}), {-std::cos(30 * Mathf::Deg2Rad), std::sin(30 * Mathf::Deg2Rad), 0});

    // A child of a mirrored parent inherits the mirror; setting the z angle keeps it.
    Transform& child = GameObject::Create("child")->transform();
    child.setParent(&t, false);
    // The z angles add up under the mirror, 30 + 15 = 45, while y = 180 comes from the parent
    // alone.
    child.setLocalEulerAngles({0, 0, 15});
    Vector3 ce = child.eulerAngles();
    EXPECT_NEAR(ce.y, 180.0f, 1e-4f);
    EXPECT_NEAR(ce.z, 45.0f, 1e-4f);
    // This sets the world angle, so the local one has to become 90 - 30 = 60.
    child.setRotationZ(90.0f);
    EXPECT_NEAR(child.localEulerAngles().z, 60.0f, 1e-4f);
    EXPECT_NEAR(child.eulerAngles().y, 180.0f, 1e-4f);
}

TEST_F(TransformTest, AnglesReadBackNormalised) {
    Transform& t = GameObject::Create("t")->transform();
    t.setRotationZ(-90.0f);
    EXPECT_FLOAT_EQ(t.rotationZ(), 270.0f);
    // 270 + 450 = 720, two whole turns, which must read as 0 and not as 360.
    t.rotate(450.0f);
    EXPECT_NEAR(t.rotationZ(), 0.0f, 1e-4f);
}

TEST_F(TransformTest, HierarchyLookupsAndRefusedCycles) {
    Transform& root = GameObject::Create("root")->transform();
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    a.setParent(&root);
    b.setParent(&a);
    EXPECT_EQ(root.find("a"), &a);
    EXPECT_EQ(root.find("a/b"), &b);
    // A path is matched one level at a time from the direct children, so a grandchild is found
    // only through "a/b".
    EXPECT_EQ(root.find("b"), nullptr);
    EXPECT_EQ(b.root(), &root);
    EXPECT_EQ(root.childCount(), 1);

    // The capture has to exist before the refused calls, because their logged errors are checked
    // below.
    LogCapture log;
    // b already hangs below root through a, so this would close a loop. The call must leave root
    // without a parent and log an error that names it.
    root.setParent(&b);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(log.contains(LogKind::Error, "root"));
    EXPECT_EQ(root.getChild(3), nullptr);
    EXPECT_TRUE(log.contains(LogKind::Error, "index 3"));
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisablesTheChild) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->setActive(false);
    GameObject* child = GameObject::Create("child");
    child->addComponent<Recorder>(j, "c");
    // Creating the component may already have written entries, and the journal is compared whole
    // below, so it is emptied first.
    j.clear();
    child->transform().setParent(&inactive->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(j, (Journal{"c.onDisable"}));
}

TEST_F(TransformTest, VersionChangesWithTheParent) {
    Transform& parent = GameObject::Create("p")->transform();
    Transform& child = GameObject::Create("c")->transform();
    child.setParent(&parent);
    // Read after setParent, so that only the parent's move can account for the difference.
    unsigned v = child.version();
    parent.setPosition({1, 2, 0});
    EXPECT_NE(child.version(), v);
}

TEST_F(TransformTest, AxesFollowEveryTurnAfterBeingRead) {
    // A turret or a turned laser reads its axes every frame, then turns again:
    // each read must see the latest angles, never the ones read before.
    Transform& t = GameObject::Create("turret")->transform();
    Transform& child = GameObject::Create("barrel")->transform();
    child.setParent(&t, false);
    child.setLocalPosition({0, 2, 0});
    // These reads matter as much as the later ones: they give the transform a chance to keep a
    // result that the next turn makes stale.
    expectNear(t.up(), {0, 1});
    expectNear(child.position(), {0, 2, 0});
    t.setRotationZ(90.0f);
    expectNear(t.up(), {-1, 0});
    expectNear(child.position(), {-2, 0, 0});
    t.rotate(90.0f);
    expectNear(t.right(), {-1, 0});
    expectNear(child.position(), {0, -2, 0});
    t.setLocalEulerAngles({180, 0, 180});  // mirrored about x: up points up again
    expectNear(t.up(), {0, 1});
    // Going out through the mirrored pose and back in must return the local position.
    expectNear(t.inverseTransformPoint(child.position()), {0, 2, 0});
}

TEST_F(TransformTest, PlaneFrameFollowsEveryChangeUpTheChain) {
    Transform& parent = GameObject::Create("p")->transform();
    Transform& child = GameObject::Create("c")->transform();
    child.setParent(&parent, false);
    child.setLocalPosition({1, 0, 0});
    child.setLocalScale({3, 1, 1});
    // The frame holds the child's origin and its scaled x and y axes in world space, so a point is
    // origin + axisX * x + axisY * y.
    auto expectFrame = [&](Vector2 origin, Vector2 axisX, Vector2 axisY) {
        const Transform::PlaneFrame& f = child.planeFrame();
        expectNear(f.origin, origin);
        expectNear(f.axisX, axisX);
        expectNear(f.axisY, axisY);
        // The frame places points where transformPoint does.
        expectNear(Vector2(f.origin + f.axisX * 0.5f + f.axisY * 2.0f), Vector2(child.transformPoint({0.5f, 2.0f, 0})));
    };
    expectFrame({1, 0}, {3, 0}, {0, 1});
    parent.setPosition({10, 5, 0});  // read once, then the parent moves: the kept frame must not be used
    expectFrame({11, 5}, {3, 0}, {0, 1});
    parent.setRotationZ(90.0f);
    expectFrame({10, 6}, {0, 3}, {-1, 0});
    parent.setLocalScale({2, 2, 1});
    // The offset and both axes double: (0, 1) becomes (0, 2), which puts the origin at (10, 7).
    expectFrame({10, 7}, {0, 6}, {-2, 0});
    child.setLocalEulerAngles({0, 180, 0});  // the mirror about y flips the local x axis
    expectFrame({10, 7}, {0, -6}, {-2, 0});
    // Local values stay, so the parent's move, turn and scale drop out, while the child's own
    // scale of 3 and its mirror remain.
    child.setParent(nullptr, false);
    expectFrame({1, 0}, {-3, 0}, {0, 1});
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
    float x = 0.0f, v = 0.0f;
    float last = x;
    for (int i = 0; i < 240; ++i) {
        // The velocity v is passed by reference and carries over between calls. 240 steps of 1/60
        // s are 4 s, many times the 0.3 s smoothing time.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(x, last);
        EXPECT_LE(x, 10.0f);
        last = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    // The speed limit caps the step.
    float y = 0.0f, vy = 0.0f;
    y = Mathf::SmoothDamp(y, 100.0f, vy, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(y, 5.0f * 0.1f + 1e-4f);

    // No time passed: nothing moves.
    float z = 1.0f, vz = 3.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(z, 5.0f, vz, 0.2f, 0.0f), 1.0f);

    Vector2 p{0, 0}, pv{};
    for (int i = 0; i < 240; ++i) p = Mathf::SmoothDamp(p, Vector2{3, -4}, pv, 0.25f, 1.0f / 60.0f);
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, -4.0f, 1e-3f);
}

TEST(MathTest, SmoothDampFirstStepMatchesTheSpringFormula) {
    // omega = 2 / 0.5 = 4, x = omega * dt = 0.4; one step from rest towards 1.
    float v = 0.0f;
    // With these inputs temp = -0.4 and e is about 0.6703, so the result is about 0.0616 and the
    // velocity about 1.0725.
    float out = Mathf::SmoothDamp(0.0f, 1.0f, v, 0.5f, 0.1f);
    float x = 0.4f;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float temp = (0.0f + 4.0f * -1.0f) * 0.1f;
    EXPECT_NEAR(out, 1.0f + (-1.0f + temp) * e, 1e-6f);
    EXPECT_NEAR(v, (0.0f - 4.0f * temp) * e, 1e-6f);
}

}  // namespace
