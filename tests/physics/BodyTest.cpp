// Bodies: kinematic platforms moved by tweens, materials, transform following,
// interpolation, sleep, and refusing bad values.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsMaterial2D.h"

TEST_F(PhysicsTest, TweenedKinematicPlatformCarriesACrateOnTop) {
    auto sticky = PhysicsMaterial2D::Create("sticky", 1.0f, 0.0f);
    GameObject* platform = box("platform", {0.0f, 0.0f}, {4.0f, 0.5f});
    Rigidbody2D* prb = body(platform, RigidbodyType2D::Kinematic);
    platform->getComponent<BoxCollider2D>()->setSharedMaterial(sticky);
    GameObject* crate = box("crate", {0.0f, 0.8f}, {1.0f, 1.0f});
    Rigidbody2D* crb = body(crate);
    crate->getComponent<BoxCollider2D>()->setSharedMaterial(sticky);
    frames(30);
    ASSERT_NEAR(crb->position().x, 0.0f, 1e-3f);

    Tweens::MoveX(platform->transform(), 3.0f, 2.0f).setEase(Ease::InOutSine);
    frames(150);
    EXPECT_NEAR(prb->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(crb->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(crb->position().y, 0.76f, 0.03f);
    EXPECT_NEAR(prb->velocity().x, 0.0f, 1e-4f);  // moved by its transform, not by a velocity of its own
    EXPECT_NEAR(platform->transform().position().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, TweenedKinematicPusherShovesACrateAlongTheGround) {
    box("ground", {0.0f, 0.0f}, {20.0f, 1.0f});
    GameObject* pusher = box("pusher", {0.0f, 1.0f}, {1.0f, 1.0f});
    body(pusher, RigidbodyType2D::Kinematic);
    auto* pusherLog = pusher->addComponent<ContactLog>();
    GameObject* crate = box("crate", {2.0f, 1.02f}, {1.0f, 1.0f});
    Rigidbody2D* crb = body(crate);
    frames(10);

    Tweens::MoveX(pusher->transform(), 4.0f, 1.0f).setEase(Ease::Linear);
    frames(70);
    // The crate ends just ahead of the pusher's right edge (x = 4.5), not flung away.
    EXPECT_GT(crb->position().x - 0.5f, 4.45f);
    EXPECT_LT(crb->position().x - 0.5f, 5.2f);
    EXPECT_EQ(pusherLog->count("enter crate"), 1);
}

TEST_F(PhysicsTest, TransformRotatedKinematicTurnsItsBody) {
    GameObject* bar = box("bar", {0.0f, 0.0f}, {4.0f, 0.5f});
    Rigidbody2D* rb = body(bar, RigidbodyType2D::Kinematic);
    Tweens::RotateZ(bar->transform(), 90.0f, 0.5f).setEase(Ease::Linear);
    frames(45);
    EXPECT_NEAR(rb->rotation(), 90.0f, 0.01f);
    Bounds b = bar->getComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.25f, 1e-3f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-3f);
}

// A material swap in the middle of a slide changes the sliding at once,
// though Box2D would keep the contact's old friction.
struct SlideCase {
    const char* name;
    float frictionBefore;
    float frictionAfter;
    bool swapMaterial;  ///< true: new material; false: edit the one in use
    bool keepsSpeed;
};
inline void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }


class MaterialSwapTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(MaterialSwapTest, ChangesSliding) {
    const SlideCase& k = GetParam();
    auto ground = PhysicsMaterial2D::Create("ground", 1.0f, 0.0f);
    box("ground", {0.0f, 0.0f}, {100.0f, 1.0f})->getComponent<BoxCollider2D>()->setSharedMaterial(ground);
    GameObject* slider = box("slider", {0.0f, 1.0f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(slider);
    rb->setFreezeRotation(true);
    auto before = PhysicsMaterial2D::Create("before", k.frictionBefore, 0.0f);
    auto* col = slider->getComponent<BoxCollider2D>();
    col->setSharedMaterial(before);
    frames(10);  // settle on the ground
    rb->setVelocity({8.0f, 0.0f});
    frames(3);
    if (k.swapMaterial) col->setSharedMaterial(PhysicsMaterial2D::Create("after", k.frictionAfter, 0.0f));
    else before->setFriction(k.frictionAfter);
    frames(1);
    float speedAtSwap = rb->velocity().x;
    frames(20);
    if (k.keepsSpeed) EXPECT_NEAR(rb->velocity().x, speedAtSwap, 0.02f);
    else EXPECT_LT(rb->velocity().x, speedAtSwap - 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, MaterialSwapTest,
                         ::testing::Values(SlideCase{"SwapToIce", 1.0f, 0.0f, true, true},
                                           SlideCase{"SwapToSticky", 0.0f, 1.0f, true, false},
                                           SlideCase{"EditToIce", 1.0f, 0.0f, false, true},
                                           SlideCase{"EditToSticky", 0.0f, 1.0f, false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, StaticColliderFollowsItsTransform) {
    GameObject* wall = box("wall", {5.0f, 0.0f}, {1.0f, 4.0f});
    auto* col = wall->getComponent<BoxCollider2D>();

    wall->transform().setPosition({8.0f, 0.0f});
    frames(1);
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, Vector2::right());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    // Turned a quarter: 4 wide and 1 high; the ray from above now meets its top at y = 0.5.
    wall->transform().setRotationZ(90.0f);
    frames(1);
    hit = Physics2D::Raycast({8.0f, 5.0f}, Vector2::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(col->bounds().size().x, 4.0f, 1e-4f);

    // Scaled (mirrored in x too): 2 × (1 × 4) turned = 8 wide.
    wall->transform().setLocalScale({1.0f, -2.0f, 1.0f});
    frames(1);
    EXPECT_NEAR(col->bounds().size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(col->bounds().size().y, 1.0f, 1e-4f);
    hit = Physics2D::Raycast({0.0f, 0.0f}, Vector2::right());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    // Scaled to nothing: nothing left to hit, and no complaint.
    LogCapture log;
    wall->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    frames(1);
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, Vector2::right()));
    EXPECT_FALSE(col->isInWorld());
    EXPECT_FALSE(log.contains(LogKind::Warning, "wall"));
    wall->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    frames(1);
    EXPECT_TRUE(Physics2D::Raycast({0.0f, 0.0f}, Vector2::right()));
}

namespace {

/// Moves the wall named "b" when the crate lands on it, from inside the step.
class MoveOnLanding : public Component {
public:
    GameObject* target = nullptr;
    void onCollisionEnter2D(const Collision2D&) override {
        if (target) target->transform().setPosition({8.0f, 10.0f});
        target = nullptr;
    }
};

// Walls "a" (joined first) and "b", each 1 wide at x 5, a on row y = 0 and b on
// row y = 10: however b comes to stand at x 8, the next ray along its row meets
// it at x 7.5. Only moved colliders are looked at in a step, so each way a move
// can reach a collider (its own transform, an ancestor's, a callback in the
// middle of the step, with other colliders leaving or rejoining) must count.
struct WallMoveCase {
    const char* name;
    std::function<void(GameObject& a, GameObject& b)> move;
};
inline void PrintTo(const WallMoveCase& c, std::ostream* os) { *os << c.name; }

class WallMoveTest : public PhysicsTest, public ::testing::WithParamInterface<WallMoveCase> {};

}  // namespace

TEST_P(WallMoveTest, NextRayMeetsTheWallWhereItNowStands) {
    GameObject* a = box("a", {5.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* holder = GameObject::Create("holder");
    GameObject* b = box("b", {5.0f, 10.0f}, {1.0f, 1.0f});
    b->transform().setParent(&holder->transform());
    frames(1);
    GetParam().move(*a, *b);
    frames(2);
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 10.0f}, Vector2::right());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "b");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WallMoveTest,
    ::testing::Values(WallMoveCase{"OwnTransform",
                                   [](GameObject&, GameObject& b) {
                                       b.transform().setPosition({8.0f, 10.0f});
                                   }},
                      WallMoveCase{"ParentMoved",
                                   [](GameObject&, GameObject& b) {
                                       b.transform().parent()->setPosition({3.0f, 0.0f});
                                   }},
                      WallMoveCase{"EarlierColliderDestroyedAfterTheMove",
                                   [](GameObject& a, GameObject& b) {
                                       b.transform().setPosition({8.0f, 10.0f});
                                       GameObject::Destroy(a.getComponent<BoxCollider2D>());
                                   }},
                      WallMoveCase{"EarlierColliderRejoinsAfterTheMove",
                                   [](GameObject& a, GameObject& b) {
                                       b.transform().setPosition({8.0f, 10.0f});
                                       a.getComponent<BoxCollider2D>()->setEnabled(false);
                                       a.getComponent<BoxCollider2D>()->setEnabled(true);
                                   }},
                      WallMoveCase{"MovedWhileOutOfTheWorld",
                                   [](GameObject&, GameObject& b) {
                                       b.getComponent<BoxCollider2D>()->setEnabled(false);
                                       b.transform().setPosition({8.0f, 10.0f});
                                       b.getComponent<BoxCollider2D>()->setEnabled(true);
                                   }},
                      WallMoveCase{"MovedByACallbackInTheStep",
                                   [](GameObject& a, GameObject& b) {
                                       GameObject* crate = PhysicsTest::box("crate", {5.0f, 1.2f}, {1.0f, 1.0f});
                                       PhysicsTest::body(crate);
                                       crate->addComponent<MoveOnLanding>()->target = &b;
                                       PhysicsTest::frames(
                                           30);  // lands on a after about 12 steps (0.2 units at 10 units/s²)
                                       (void)a;
                                   }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, BoundsOfABodyColliderFollowTheSimulation) {
    GameObject* crate = box("crate", {0.0f, 10.0f}, {2.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    auto* col = crate->getComponent<BoxCollider2D>();
    col->setOffset({1.0f, 0.0f});
    frames(30);
    Bounds b = col->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, rb->position().y, 1e-4f);
    EXPECT_NEAR(b.min().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max().y - b.min().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    GameObject* crate = box("crate", {0.0f, 10.0f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    rb->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    float step = Time::fixedDeltaTime();
    float prevY = rb->position().y, curY = prevY;
    for (int i = 0; i < 12; ++i) {
        FrameLoop::instance().runFrame(step * 0.5f);  // two frames per step
        if (rb->position().y != curY) {
            prevY = curY;
            curY = rb->position().y;
        }
        float alpha = (Time::time() - Time::fixedTime()) / step;
        EXPECT_NEAR(crate->transform().position().y, prevY + alpha * (curY - prevY), 1e-4f) << "frame " << i;
    }
    EXPECT_LT(curY, 10.0f);

    // Without interpolation the transform shows the body itself.
    rb->setInterpolation(RigidbodyInterpolation2D::None);
    FrameLoop::instance().runFrames(2, step * 0.5f);
    EXPECT_EQ(crate->transform().position().y, rb->position().y);
}

TEST_F(PhysicsTest, MovingTheTransformOfADynamicBodyTeleportsIt) {
    GameObject* crate = box("crate", {0.0f, 0.0f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    rb->setGravityScale(0.0f);
    crate->transform().setPosition({3.0f, 4.0f});
    frames(1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);
}

// Sleep: a body at rest may fall asleep unless it never sleeps or the game keeps writing its velocity.
struct SleepCase {
    const char* name;
    RigidbodySleepMode2D mode;
    bool driveVelocity;
    bool awakeAfter;
};
inline void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }


class VelocityDriver : public Component {
public:
    Rigidbody2D* rb = nullptr;
    void fixedUpdate() override { rb->setVelocity({0.0f, rb->velocity().y}); }
};

class SleepTest : public PhysicsTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepTest, RestingBody) {
    box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = box("crate", {0.0f, 1.1f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    rb->setSleepMode(GetParam().mode);
    if (GetParam().driveVelocity) crate->addComponent<VelocityDriver>()->rb = rb;
    frames(180);
    EXPECT_EQ(rb->isAwake(), GetParam().awakeAfter);
}

INSTANTIATE_TEST_SUITE_P(Physics, SleepTest,
                         ::testing::Values(SleepCase{"MaySleep", RigidbodySleepMode2D::StartAwake, false, false},
                                           SleepCase{"NeverSleeps", RigidbodySleepMode2D::NeverSleep, false, true},
                                           SleepCase{"DrivenByVelocity", RigidbodySleepMode2D::StartAwake, true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, BodyAddedAfterItsColliderTakesItOver) {
    GameObject* crate = box("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
    auto* col = crate->getComponent<BoxCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    Rigidbody2D* rb = body(crate);
    EXPECT_EQ(col->attachedRigidbody(), rb);
    frames(10);
    EXPECT_LT(rb->position().y, 5.0f);
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 20.0f}, Vector2::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_NEAR(hit.point.y, rb->position().y + 0.5f, 1e-4f);
}

// A disc of radius 1 turned 45°: round for rays, points, bounds and contacts,
// where a box would reach 1.41 along its diagonals.
TEST_F(PhysicsTest, CircleColliderIsRoundWhicheverWayItTurns) {
    GameObject* disc = GameObject::Create("disc");
    disc->transform().setPosition({0.0f, 0.0f, 0.0f});
    disc->transform().setRotationZ(45.0f);
    auto* col = disc->addComponent<CircleCollider2D>(1.0f);
    frames(1);
    const float diagonal = std::sqrt(0.5f);
    const RaycastHit2D corner = Physics2D::Raycast({2.0f, 2.0f}, {-1.0f, -1.0f}, 10.0f);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner.point.x, diagonal, 1e-4f);
    EXPECT_NEAR(corner.point.y, diagonal, 1e-4f);
    EXPECT_TRUE(col->overlapPoint({0.0f, 0.99f}));
    EXPECT_FALSE(col->overlapPoint({0.8f, 0.8f}));  // inside a turned unit box's corner, outside the disc
    EXPECT_NEAR(col->bounds().extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(col->bounds().extents.y, 1.0f, 1e-4f);

    // A crate dropped beside the disc's 45° line slides off the curve instead of resting on a corner.
    GameObject* crate = box("crate", {0.9f, 2.0f}, {0.5f, 0.5f});
    Rigidbody2D* rb = body(crate);
    auto* log = crate->addComponent<ContactLog>();
    frames(60);
    EXPECT_EQ(log->count("enter disc"), 1);
    EXPECT_GT(rb->position().x, 1.2f);

    // It grows with the larger of its object's scales and refuses a bad radius.
    disc->transform().setLocalScale({1.0f, 2.0f, 1.0f});
    EXPECT_NEAR(col->bounds().extents.x, 2.0f, 1e-4f);
    LogCapture warn;
    col->setRadius(-1.0f);
    EXPECT_TRUE(warn.contains(LogKind::Warning, "CircleCollider2D on 'disc'"));
    EXPECT_EQ(col->radius(), 1.0f);
}

// Bad values are refused with a warning naming the object; the world goes on.
TEST_F(PhysicsTest, BadSizesAreRefused) {
    GameObject* crate = box("crate", {0.0f, 0.0f}, {1.0f, 2.0f});
    auto* col = crate->getComponent<BoxCollider2D>();
    for (Vector2 bad : {Vector2{0.0f, 1.0f}, Vector2{-1.0f, 1.0f}, Vector2{1.0f, NAN}, Vector2{INFINITY, 1.0f}}) {
        LogCapture log;
        col->setSize(bad);
        EXPECT_TRUE(log.contains(LogKind::Warning, "BoxCollider2D on 'crate'")) << bad.x << ", " << bad.y;
        EXPECT_EQ(col->size(), (Vector2{1.0f, 2.0f}));
    }
    EXPECT_TRUE(col->isInWorld());

    LogCapture log;
    GameObject* other = GameObject::Create("other");
    auto* made = other->addComponent<BoxCollider2D>(Vector2{0.0f, 3.0f});
    EXPECT_TRUE(log.contains(LogKind::Warning, "size (0, 3) refused"));
    EXPECT_EQ(made->size(), (Vector2{1.0f, 1.0f}));
}

TEST_F(PhysicsTest, SizeAndOffsetSetTogetherReachTheWorldAtOnce) {
    // A beam from the origin up: 1 wide, grown from 2 to 6 high around its middle.
    GameObject* beam = box("beam", {0.0f, 0.0f}, {1.0f, 2.0f});
    auto* col = beam->getComponent<BoxCollider2D>();
    col->setOffset({0.0f, 1.0f});
    frames(1);
    EXPECT_FALSE(Physics2D::Raycast({-5.0f, 5.0f}, Vector2::right(), 10.0f));

    col->setSizeAndOffset({1.0f, 6.0f}, {0.0f, 3.0f});  // no frame in between
    RaycastHit2D hit = Physics2D::Raycast({-5.0f, 5.0f}, Vector2::right(), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);

    // Each value is checked on its own: a bad size is refused, the offset still taken.
    LogCapture log;
    col->setSizeAndOffset({0.0f, 6.0f}, {0.0f, 4.0f});
    EXPECT_TRUE(log.contains(LogKind::Warning, "BoxCollider2D on 'beam'"));
    EXPECT_EQ(col->size(), (Vector2{1.0f, 6.0f}));
    EXPECT_EQ(col->offset(), (Vector2{0.0f, 4.0f}));
    EXPECT_NEAR(col->bounds().max().y, 7.0f, 1e-4f);
}

TEST_F(PhysicsTest, ResizedBeamFollowsEveryTurnBeforeIt) {
    // A beam from the origin along its up axis, resized as a cut laser is,
    // turned a quarter in between: the resize after the turn lies the new way.
    GameObject* beam = box("beam", {0.0f, 0.0f}, {1.0f, 2.0f});
    auto* col = beam->getComponent<BoxCollider2D>();
    col->setSizeAndOffset({1.0f, 6.0f}, {0.0f, 3.0f});
    frames(1);
    RaycastHit2D hit = Physics2D::Raycast({-5.0f, 5.0f}, Vector2::right(), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);

    beam->transform().setRotationZ(90.0f);  // up now points to -x
    col->setSizeAndOffset({1.0f, 4.0f}, {0.0f, 2.0f});
    frames(1);
    EXPECT_FALSE(Physics2D::Raycast({-5.0f, 5.0f}, Vector2::right(), 10.0f));
    hit = Physics2D::Raycast({-10.0f, 0.0f}, Vector2::right(), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -4.0f, 1e-4f);

    beam->transform().setPosition({0.0f, 3.0f});  // moved only, then resized again
    col->setSizeAndOffset({1.0f, 2.0f}, {0.0f, 1.0f});
    frames(1);
    hit = Physics2D::Raycast({-10.0f, 3.0f}, Vector2::right(), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -2.0f, 1e-4f);
}

TEST_F(PhysicsTest, NotANumberNeverReachesTheWorld) {
    box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = box("crate", {0.0f, 3.0f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    GameObject* other = box("other", {3.0f, 3.0f}, {1.0f, 1.0f});
    Rigidbody2D* otherRb = body(other);

    LogCapture log;
    rb->setVelocity({NAN, 1.0f});
    rb->setPosition({0.0f, INFINITY});
    rb->movePosition({NAN, NAN});
    rb->addForce({NAN, 0.0f});
    EXPECT_TRUE(log.contains(LogKind::Warning, "Rigidbody2D on 'crate': velocity"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "Rigidbody2D on 'crate': position"));
    log.clear();

    crate->transform().setPosition({NAN, 3.0f});
    frames(1);
    EXPECT_TRUE(log.contains(LogKind::Warning, "Rigidbody2D on 'crate'"));
    EXPECT_TRUE(std::isfinite(crate->transform().position().x));

    // A static collider sent to NaN stays where it was.
    GameObject* wall = box("wall", {6.0f, 3.0f}, {1.0f, 1.0f});
    wall->transform().setPosition({6.0f, NAN, 0.0f});
    log.clear();
    frames(1);
    EXPECT_TRUE(log.contains(LogKind::Warning, "BoxCollider2D on 'wall'"));
    RaycastHit2D hit = Physics2D::Raycast({10.0f, 3.0f}, Vector2::left(), 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), wall);

    frames(90);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_NEAR(rb->position().y, 1.0f, 0.03f);  // landed as usual
    EXPECT_NEAR(otherRb->position().y, 1.0f, 0.03f);
}
