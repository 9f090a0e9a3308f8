// Ray casts: masks, distance, triggers, rays starting inside, refused rays.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"

namespace {

// Along +x from the origin: a trigger at x 2.5..3.5, an Environment wall at
// 4.5..5.5, a Player wall (with a kinematic body) at 7.5..8.5.
class RaycastScene : public PhysicsTest {
protected:
    // The base SetUp has to come first: it resets the engine and applies the layers and gravity,
    // so boxes made before it would be lost with the old world. Every box is 4 high and centred on
    // y 0, so it covers y -2 to 2 and a ray along the x axis meets a vertical face.
    void SetUp() override {
        PhysicsTest::SetUp();
        trigger = box("trigger", {3.0f, 0.0f}, {1.0f, 4.0f}, LAYER_ENV);
        trigger->getComponent<BoxCollider2D>()->setIsTrigger(true);
        wall = box("wall", {5.0f, 0.0f}, {1.0f, 4.0f}, LAYER_ENV);
        far = box("far", {8.0f, 0.0f}, {1.0f, 4.0f}, LAYER_PLAYER);
        // Gravity does not move a kinematic body, so this wall stays at 7.5..8.5 through frames()
        // unless a test gives it a velocity. It is the one box in the scene with a body for a hit
        // to report.
        farBody = body(far, RigidbodyType2D::Kinematic);
    }
    // Plain pointers into the current world. Each SetUp assigns them afresh, and they must not be
    // followed once their object has been destroyed.
    GameObject* trigger = nullptr;
    GameObject* wall = nullptr;
    GameObject* far = nullptr;
    Rigidbody2D* farBody = nullptr;
};

struct RayCase {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    int mask;
    QueryTriggers triggers;
    const char* expected;  ///< object hit, or nullptr for none
    // Measured in world units along the ray, whatever the length of direction. Not read when
    // expected is nullptr, so those rows just give 0.
    float expectedDistance;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
inline void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }


constexpr int ALL = Physics2D::AllLayers;
// A mask has one bit per layer number, so layer 8 becomes 256 and layer 9 becomes 512. The two can
// be joined with |.
constexpr int ENV = 1 << LAYER_ENV;
constexpr int PLAYER = 1 << LAYER_PLAYER;

class RaycastCases : public RaycastScene, public ::testing::WithParamInterface<RayCase> {};

}  // namespace

TEST_P(RaycastCases, FirstHit) {
    const RayCase& k = GetParam();
    RaycastHit2D hit = Physics2D::Raycast(k.origin, k.direction, k.distance, k.mask, k.triggers);
    if (!k.expected) {
        // The message is evaluated only if the expectation fails. There is a hit in that case, so
        // gameObject() has something to name.
        EXPECT_FALSE(hit) << "hit " << hit.gameObject()->name();
        return;
    }
    // An ASSERT rather than an EXPECT, because the lines below read through gameObject() and a
    // miss has none.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), k.expected);
    EXPECT_NEAR(hit.distance, k.expectedDistance, 1e-4f);
    // The expected point is rebuilt from the unit direction, which ties point and distance
    // together. For Diagonal the direction (1, 0.2) has length sqrt(1.04), about 1.02, so a
    // distance of about 4.59 from (0, -1) ends at (4.5, -0.1), on the wall's left face.
    Vector2 dir = k.direction.normalized();
    EXPECT_NEAR(hit.point.x, k.origin.x + dir.x * k.expectedDistance, 1e-4f);
    EXPECT_NEAR(hit.point.y, k.origin.y + dir.y * k.expectedDistance, 1e-4f);
}

// TooShort and JustLongEnough bracket the wall's face at 4.5 with lengths 4.4 and 4.6.
// DirectionLengthIgnored repeats the second with a direction 7 long: if length scaled the ray, the
// reported distance would differ. The last argument turns each name into part of the test's name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastCases,
    ::testing::Values(
        RayCase{"SkipsTriggersByDefault", {0, 0}, {1, 0}, INFINITY, ALL, QueryTriggers::UseGlobal, "wall", 4.5f},
        RayCase{"HitsTriggersWhenAsked", {0, 0}, {1, 0}, INFINITY, ALL, QueryTriggers::Collide, "trigger", 2.5f},
        RayCase{"MaskSkipsOtherLayers", {0, 0}, {1, 0}, INFINITY, PLAYER, QueryTriggers::UseGlobal, "far", 7.5f},
        RayCase{"EmptyMaskHitsNothing", {0, 0}, {1, 0}, INFINITY, 0, QueryTriggers::Collide, nullptr, 0},
        RayCase{"TooShort", {0, 0}, {1, 0}, 4.4f, ENV, QueryTriggers::UseGlobal, nullptr, 0},
        RayCase{"JustLongEnough", {0, 0}, {1, 0}, 4.6f, ENV, QueryTriggers::UseGlobal, "wall", 4.5f},
        RayCase{"DirectionLengthIgnored", {0, 0}, {7, 0}, 4.6f, ENV, QueryTriggers::UseGlobal, "wall", 4.5f},
        RayCase{
            "Diagonal", {0, -1}, {1, 0.2f}, INFINITY, ENV, QueryTriggers::UseGlobal, "wall", 4.5f * std::sqrt(1.04f)},
        RayCase{"PointingAway", {0, 0}, {-1, 0}, INFINITY, ALL, QueryTriggers::Collide, nullptr, 0},
        RayCase{"StartsInside", {5, 0}, {1, 0}, 10.0f, ENV, QueryTriggers::UseGlobal, "wall", 0.0f},
        RayCase{"StartsInsideTriggerSkipped", {3, 0}, {1, 0}, 10.0f, ENV, QueryTriggers::Ignore, "wall", 1.5f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(RaycastScene, HitCarriesColliderBodyAndNormal) {
    // Cast leftwards from x 10, the ray meets the far wall's right face at 8.5 after 1.5 units.
    // The normal therefore points to +x, back towards the origin, and fraction is 1.5 of the 5
    // units asked for, 0.3.
    RaycastHit2D hit = Physics2D::Raycast({10.0f, 1.0f}, Vector2::left(), 5.0f, PLAYER);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.get(), far->getComponent<BoxCollider2D>());
    EXPECT_EQ(hit.rigidbody.get(), farBody);
    EXPECT_EQ(hit.transform(), &far->transform());
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.fraction, 1.5f / 5.0f, 1e-5f);

    // A ray that starts inside a box crosses no face to take a normal from, so the hit reports the
    // reverse of the ray's direction: up gives (0, -1).
    RaycastHit2D fromInside = Physics2D::Raycast({8.0f, 0.0f}, Vector2::up(), 1.0f, PLAYER);
    ASSERT_TRUE(fromInside);
    EXPECT_NEAR(fromInside.normal.y, -1.0f, 1e-5f);  // against the ray

    // The Environment boxes have no Rigidbody2D, so a hit on one leaves rigidbody empty while its
    // collider is set.
    RaycastHit2D staticHit = Physics2D::Raycast({0.0f, 0.0f}, Vector2::right(), 10.0f, ENV);
    EXPECT_FALSE(staticHit.rigidbody);
}

TEST_F(RaycastScene, GlobalSwitchesDecideWhenTheCallerDoesNot) {
    // With the switch on, a call that names no trigger mode meets the trigger at 2.5 first. An
    // explicit Ignore on the next cast still wins over the switch and reaches the wall.
    Physics2D::setQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "trigger");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, INFINITY, ALL, QueryTriggers::Ignore).gameObject()->name(), "wall");
    Physics2D::setQueriesHitTriggers(false);
    Physics2D::setQueriesStartInColliders(false);
    // The mask matters here: the ray runs from x 5 to 15 and crosses the far wall, but that one is
    // on the Player layer and ENV leaves it out.
    RaycastHit2D hit = Physics2D::Raycast({5.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, ENV);
    EXPECT_FALSE(hit);  // leaves the wall from inside, and nothing else is in the way
    Physics2D::setQueriesStartInColliders(true);
}

TEST_F(RaycastScene, ACallerMaySeePastTheColliderItStartsOnOrIn) {
    // From the wall's right face (x 5.5), inside it, and on its left face
    // looking through it: the wall is skipped and the far wall (7.5) is met.
    struct Case {
        const char* what;
        Vector2 origin;
        float expectedDistance;
    };
    // Each distance runs from the origin to the far wall's face at 7.5: 7.5 - 5.5 = 2, 7.5 - 5 =
    // 2.5 and 7.5 - 4.5 = 3.
    const Case cases[] = {{"on its face", {5.5f, 0.0f}, 2.0f},
                          {"inside it", {5.0f, 0.0f}, 2.5f},
                          {"on the face it looks through", {4.5f, 0.0f}, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new memo for each origin, so the first of the two casts has nothing remembered to draw
        // on.
        RaycastMemo memo;
        for (int cast = 0; cast < 2; ++cast) {  // the fresh cast and the memo's answer agree
            const RaycastHit2D hit = Physics2D::Raycast(memo, c.origin, Vector2::right(), 10.0f, ALL,
                                                        QueryTriggers::Ignore, StartInColliders::Ignore);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit.gameObject()->name(), "far");
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
        }
        // The same ray without the StartInColliders argument falls back to the global switch. This
        // shows that Ignore belongs to the single call and that a point exactly on a face counts
        // as in the box.
        EXPECT_EQ(Physics2D::Raycast(c.origin, Vector2::right(), 10.0f, ALL, QueryTriggers::Ignore).gameObject()->name(),
                  "wall")
            << "by default a ray starting on or in the wall meets it";
    }
}

TEST_F(RaycastScene, ObjectLayerChangeCountsForRaysAtOnce) {
    // No frame runs between the layer change and the ray, unlike contacts, which follow a layer
    // change at the next step. If the ray still used the old layer, it would pass the wall and
    // answer "far".
    wall->setLayer(LAYER_PLAYER);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, INFINITY, PLAYER);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "wall");
}

TEST_F(RaycastScene, DisabledColliderIsNotHit) {
    wall->getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "far");
    // Switching the object off and on must not bring back a collider that was disabled by itself.
    // The ray keeps reaching "far" until the collider's own setEnabled(true).
    wall->setActive(false);
    wall->setActive(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "far");
    wall->getComponent<BoxCollider2D>()->setEnabled(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "wall");
}

TEST_F(RaycastScene, HitForgetsADestroyedCollider) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // The hit was taken before the destruction and is read again with no frame in between. It must
    // turn false and give a null gameObject() at once, rather than keep pointing at the dead wall.
    GameObject::Destroy(wall);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.gameObject(), nullptr);
    frames(1);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "far");
}

TEST_F(RaycastScene, BadRaysAreRefusedWithAWarning) {
    struct Bad {
        Vector2 origin, direction;
        float distance;
        const char* message;
    };
    // Each row spoils one argument. An infinite direction gets the same message as NAN, since it
    // cannot be normalised to a usable unit vector; an infinite distance is a different matter and
    // is used by valid rays elsewhere in these tests.
    for (const Bad& b : {Bad{{0, 0}, {0, 0}, 5.0f, "zero direction"}, Bad{{NAN, 0}, {1, 0}, 5.0f, "not a number"},
                         Bad{{0, 0}, {1, INFINITY}, 5.0f, "not a number"}, Bad{{0, 0}, {1, 0}, NAN, "not a number"},
                         Bad{{0, 0}, {1, 0}, -1.0f, "negative distance"}}) {
        // One capture per row, so a warning from an earlier row cannot satisfy the check for a
        // later one.
        LogCapture log;
        EXPECT_FALSE(Physics2D::Raycast(b.origin, b.direction, b.distance));
        EXPECT_TRUE(log.contains(LogKind::Warning, b.message)) << b.message;
    }
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));  // the world is fine
}

// A memo answers a repeated ray without casting when nothing it could meet
// moved: after every kind of change its answer is the one a fresh cast gives.
TEST_F(RaycastScene, MemoAgreesWithAFreshCastAfterEveryChange) {
    // apply runs once, after the memo has been used, and each entry of later runs in a round of
    // its own. This allows sequences in which the memo sees every intermediate state.
    struct Change {
        const char* name;
        std::function<void()> apply;
        /// One a frame after the memo saw apply's change.
        std::vector<std::function<void()>> later = {};
    };
    // Declared outside the table because two lambdas share it by reference: apply creates the box
    // away from the ray, and a later step moves it onto the ray.
    GameObject* cameIn = nullptr;
    // The lambdas capture this, not the pointers themselves, because SetUp runs again for every
    // change and replaces wall, trigger, far and farBody.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"wall comes nearer",
         [this] {
             wall->transform().setPosition({4.0f, 0.0f, 0.0f});
         }},
        {"wall backs off",
         [this] {
             wall->transform().setPosition({6.5f, 0.0f, 0.0f});
         }},
        // Something hidden behind the wall is hit once the wall backs off past it.
        {"wall backs off behind a box that stood behind it",
         [] { box("behind", {6.0f, 0.0f}, {0.5f, 0.5f}, LAYER_ENV); },
         {[this] { wall->transform().setPosition({7.0f, 0.0f, 0.0f}); }}},
        // The stretch the wall once backed off over is not taken as clear
        // for ever: a box that moved in behind it meanwhile is hit.
        {"wall backs off over a box that came in behind it since",
         [&cameIn] { cameIn = box("came in", {6.0f, 10.0f}, {0.5f, 0.5f}, LAYER_ENV); },
         {[this] { wall->transform().setPosition({7.0f, 0.0f, 0.0f}); },
          [this] { wall->transform().setPosition({5.0f, 0.0f, 0.0f}); },
          [&cameIn] { cameIn->transform().setPosition({6.0f, 0.0f, 0.0f}); },
          [this] { wall->transform().setPosition({7.0f, 0.0f, 0.0f}); }}},
        {"wall backs off level with a box behind it",
         [] { box("level", {6.75f, 0.0f}, {0.5f, 4.0f}, LAYER_ENV); },
         {[this] { wall->transform().setPosition({7.0f, 0.0f, 0.0f}); }}},
        {"wall backs off past a trigger",
         [this] { trigger->transform().setPosition({6.0f, 0.0f, 0.0f}); },
         {[this] { wall->transform().setPosition({7.0f, 0.0f, 0.0f}); }}},
        {"wall leaves the ray",
         [this] {
             // The wall now covers y 8 to 12. The far wall is not in the ENV mask, so both casts
             // must miss.
             wall->transform().setPosition({5.0f, 10.0f, 0.0f});
         }},
        {"wall over the start",
         [this] {
             // The wall now spans x -0.3 to 0.7 and covers the origin, so the answer becomes a hit
             // at distance 0 on the same collider.
             wall->transform().setPosition({0.2f, 0.0f, 0.0f});
         }},
        {"wall grows",
         [this] {
             // The centre stays at 5 while the faces move to 3.5 and 6.5, so the hit distance
             // changes from 4.5 to 3.5 although no transform moved.
             wall->getComponent<BoxCollider2D>()->setSize({3.0f, 4.0f});
         }},
        {"box appears in front",
         [] {
             box("new", {1.5f, 0.0f}, {0.5f, 0.5f}, LAYER_ENV);
         }},
        {"box appears behind",
         [] {
             // This box covers 6.25 to 6.75, behind the wall's right face at 5.5, so the answer
             // must stay the wall at 4.5.
             box("behind", {6.5f, 0.0f}, {0.5f, 0.5f}, LAYER_ENV);
         }},
        {"wall destroyed", [this] { GameObject::Destroy(wall); }},
        {"wall moves while the memo rests",
         [this] {
             frames(2);  // frames without a memo cast: moves go unrecorded
             wall->transform().setPosition({3.5f, 0.0f, 0.0f});
             frames(2);
         }},
        {"wall changes layer", [this] { wall->setLayer(LAYER_GHOST); }},
        {"wall becomes a trigger", [this] { wall->getComponent<BoxCollider2D>()->setIsTrigger(true); }},
        {"body drives in",
         [this] {
             // The layer change puts the body in the ray's mask. Its left face then goes from 7.5
             // to 5.5, 3.5 and 1.5 over the three rounds, so it starts behind the wall's face at
             // 4.5 and ends in front of it.
             far->setLayer(LAYER_ENV);
             farBody->setVelocity({-120.0f, 0.0f});  // 2 units a step at 60 steps a second
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Rebuilds the scene by hand so that no change sees the boxes of the one before. The memo
        // is created after this and holds nothing from the old world.
        TearDown();
        SetUp();
        RaycastMemo memo;
        const Vector2 origin{0.0f, 0.0f};
        // Two casts a frame apart, so that the change meets a memo already in use and not an empty
        // one.
        Physics2D::Raycast(memo, origin, Vector2::right(), 20.0f, ENV);
        frames(1);
        Physics2D::Raycast(memo, origin, Vector2::right(), 20.0f, ENV);
        change.apply();
        // Round 0 shows the memo apply's change alone, rounds 1 onwards run the later steps, and
        // one more round follows the last of them. Four later steps give 6 rounds, none gives the
        // minimum of 3.
        const std::size_t steps = std::max<std::size_t>(3, change.later.size() + 2);
        for (std::size_t i = 0; i < steps; ++i) {
            if (i >= 1 && i - 1 < change.later.size()) change.later[i - 1]();
            frames(1);
            // Both casts follow the same frame with nothing changed between them, so any
            // difference comes from the memo.
            const RaycastHit2D remembered = Physics2D::Raycast(memo, origin, Vector2::right(), 20.0f, ENV);
            const RaycastHit2D fresh = Physics2D::Raycast(origin, Vector2::right(), 20.0f, ENV);
            ASSERT_EQ(static_cast<bool>(remembered), static_cast<bool>(fresh));
            // Both missed, as when the wall is destroyed, so there is no collider or point to
            // compare.
            if (!fresh) continue;
            EXPECT_EQ(remembered.collider.get(), fresh.collider.get());
            EXPECT_EQ(remembered.distance, fresh.distance);  // exactly: replays depend on it
            EXPECT_EQ(remembered.point.x, fresh.point.x);
            EXPECT_EQ(remembered.point.y, fresh.point.y);
        }
    }
}

// With only boxes in the world a ray and its start-point test share one walk of
// Box2D's tree; a circle anywhere sends every ray back to a walk for each. Both
// give the same answer, bit for bit.
TEST_F(RaycastScene, RaysStartingInsideAgreeWithAndWithoutACircleInTheWorld) {
    // Creation order matters: these two overlap from x 11.5 to 13, and a ray starting at 12.2 in
    // both must report the one made first. The ghost box covers both but is on a layer outside
    // MASK, so it must not be the answer.
    box("older", {12.0f, 0.0f}, {2.0f, 2.0f}, LAYER_ENV);
    box("newer", {12.5f, 0.0f}, {2.0f, 2.0f}, LAYER_ENV);
    box("ghost", {12.0f, 0.0f}, {4.0f, 4.0f}, LAYER_GHOST);
    struct Case {
        const char* what;
        Vector2 origin, direction;
        float distance;
        QueryTriggers triggers;
        StartInColliders start;
        const char* expected;
        float expectedDistance;
    };
    const Case cases[] = {
        {"inside the wall",
         {5.0f, 0.0f},
         {1.0f, 0.0f},
         10.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         "wall",
         0.0f},
        {"on the wall's near face",
         {4.5f, 0.0f},
         {1.0f, 0.0f},
         10.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         "wall",
         0.0f},
        {"inside a trigger that counts",
         {3.0f, 0.0f},
         {1.0f, 0.0f},
         10.0f,
         QueryTriggers::Collide,
         StartInColliders::UseGlobal,
         "trigger",
         0.0f},
        {"inside a trigger that does not",
         {3.0f, 0.0f},
         {1.0f, 0.0f},
         10.0f,
         QueryTriggers::Ignore,
         StartInColliders::UseGlobal,
         "wall",
         1.5f},
        {"inside two boxes: the older one",
         {12.2f, 0.0f},
         {0.0f, 1.0f},
         10.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         "older",
         0.0f},
        {"inside the wall, told to look past it",
         {5.0f, 0.0f},
         {1.0f, 0.0f},
         10.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::Ignore,
         "far",
         2.5f},
        {"from outside",
         {0.0f, 0.0f},
         {1.0f, 0.0f},
         20.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         "wall",
         4.5f},
        {"no length, inside the wall",
         {5.0f, 0.0f},
         {1.0f, 0.0f},
         0.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         "wall",
         0.0f},
        {"no length, outside",
         {0.0f, 0.0f},
         {1.0f, 0.0f},
         0.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         nullptr,
         0.0f},
        {"towards nothing",
         {0.0f, 0.0f},
         {0.0f, 1.0f},
         20.0f,
         QueryTriggers::UseGlobal,
         StartInColliders::UseGlobal,
         nullptr,
         0.0f},
    };
    constexpr int MASK = ENV | PLAYER;
    std::vector<RaycastHit2D> boxesOnly;
    // Every case is cast before the circle exists, and the results are kept in table order so that
    // the second loop can pair them by index.
    for (const Case& c : cases)
        boxesOnly.push_back(Physics2D::Raycast(c.origin, c.direction, c.distance, MASK, c.triggers, c.start));
    GameObject* disc = GameObject::Create("disc");
    // The rays are at most 20 units long and start on the x axis, so none comes near y 50. The
    // disc changes how the rays are walked without changing what they can hit.
    disc->transform().setPosition({0.0f, 50.0f, 0.0f});
    disc->addComponent<CircleCollider2D>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const RaycastHit2D& one = boxesOnly[i];
        const RaycastHit2D two = Physics2D::Raycast(c.origin, c.direction, c.distance, MASK, c.triggers, c.start);
        if (!c.expected) {
            EXPECT_FALSE(one);
            EXPECT_FALSE(two);
            continue;
        }
        ASSERT_TRUE(one);
        ASSERT_TRUE(two);
        // Only the first answer is held against the table. The exact comparisons below carry that
        // over to the second, so a wrong answer shared by both ways is caught too.
        EXPECT_EQ(one.gameObject()->name(), c.expected);
        EXPECT_NEAR(one.distance, c.expectedDistance, 1e-4f);
        EXPECT_EQ(one.collider.get(), two.collider.get());
        EXPECT_EQ(one.distance, two.distance);  // exactly: replays depend on it
        EXPECT_EQ(one.point.x, two.point.x);
        EXPECT_EQ(one.point.y, two.point.y);
        EXPECT_EQ(one.normal.x, two.normal.x);
        EXPECT_EQ(one.normal.y, two.normal.y);
    }
}
