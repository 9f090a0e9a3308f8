// The project physics settings file and layer lookups.
#include "PhysicsFixture.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"

namespace {
// The settings file the game itself loads, found under the assets directory fixed at compile time.
// The other tests here parse inline JSON or run on the layers that PhysicsTest has ready.
const std::string SHIPPED = std::string(PELLIMORE_ASSETS_DIR) + "/project/physics.json";
}

TEST_F(PhysicsTest, ShippedSettingsNameTheGameLayers) {
    LogCapture log;
    ASSERT_TRUE(Physics2D::LoadSettings(SHIPPED));
    EXPECT_TRUE(log.entries().empty());
    // Each name must map to a number and back to the same name. The ASSERT ends the test at the
    // first missing layer, because the collision checks below would otherwise be asked about layer
    // -1.
    for (const char* name : {"Default", "Environment", "Bouncing Pad", "Player", "Obstacle", "Deadzone", "Laser",
                             "End Point", "Player Shadow"}) {
        int layer = LayerMask::NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // GetIgnoreLayerCollision answers true for a pair that passes through each other, so the
    // result is negated to let the expectations read as "these two collide".
    auto collide = [](const char* a, const char* b) {
        return !Physics2D::GetIgnoreLayerCollision(LayerMask::NameToLayer(a), LayerMask::NameToLayer(b));
    };
    EXPECT_TRUE(collide("Player", "Environment"));
    EXPECT_TRUE(collide("Player", "Obstacle"));
    EXPECT_TRUE(collide("Player", "End Point"));
    EXPECT_TRUE(collide("Deadzone", "Player"));
    EXPECT_FALSE(collide("Deadzone", "Environment"));
    for (const char* other : {"Default", "Environment", "Player", "Obstacle", "Player Shadow"})
        EXPECT_FALSE(collide("Player Shadow", other)) << other;
    // Loading the file also sets the global time step. The extra 1e-6 absorbs float rounding when
    // the step is exactly 1/60.
    EXPECT_LE(Time::fixedDeltaTime(), 1.0f / 60.0f + 1e-6f);
    EXPECT_LT(Physics2D::gravity().y, 0.0f);
}

TEST_F(PhysicsTest, LayerMaskLookups) {
    EXPECT_EQ(LayerMask::NameToLayer("Player"), LAYER_PLAYER);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(LAYER_ENV), "Environment");
    // Layer 3 is a usable number without a name and 32 is one past the last layer, 31; both give
    // an empty name instead of failing.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // A mask has bit n set for layer n, so a layer numbered 8 would contribute 256 and several
    // names are combined with OR.
    EXPECT_EQ(LayerMask::GetMask("Player", "Environment").value, (1 << LAYER_PLAYER) | (1 << LAYER_ENV));
    LayerMask m = LayerMask::GetMask("Player");
    EXPECT_TRUE(m.contains(LAYER_PLAYER));
    EXPECT_FALSE(m.contains(LAYER_ENV));
    LogCapture log;
    // An unknown name adds no bit and leaves the other names in the mask. Its lookup result of -1
    // must not reach the shift, since shifting by a negative count is undefined.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope").value, 1 << LAYER_PLAYER);
    EXPECT_TRUE(log.contains(LogKind::Warning, "\"Nope\""));
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    box("ground", {0.0f, 0.0f}, {10.0f, 1.0f}, LAYER_ENV);
    GameObject* crate = box("crate", {0.0f, 2.0f}, {1.0f, 1.0f}, LAYER_PLAYER);
    Rigidbody2D* rb = body(crate);
    // The pair is set as (ENV, PLAYER) and read back the other way round, which shows that the
    // rule is symmetric. It is set before the first frame, so no contact exists yet.
    Physics2D::IgnoreLayerCollision(LAYER_ENV, LAYER_PLAYER);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(LAYER_PLAYER, LAYER_ENV));
    // This mask lists the layers that do collide, so ignoring a pair clears the partner's bit.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(LAYER_PLAYER) & (1 << LAYER_ENV), 0);
    frames(60);
    // A crate resting on the ground would have its centre above the ground's centre at y = 0, so a
    // negative y means that it fell through.
    EXPECT_LT(rb->position().y, 0.0f);
}

// One refused document: text is what gets parsed, message is a fragment that the logged error must
// contain, and name becomes the test's suffix, so it must be unique and free of spaces.
struct BadSettings {
    const char* name;
    const char* text;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSettings. Without it a failing case is printed as raw bytes.
inline void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }


// PhysicsTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSettingsTest : public PhysicsTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BadSettingsTest, RefusedWithTheFileAndTheProblem) {
    LogCapture log;
    EXPECT_FALSE(PhysicsSettings::Parse(GetParam().text, "bad.json"));
    EXPECT_TRUE(log.contains(LogKind::Error, "'bad.json'"));
    EXPECT_TRUE(log.contains(LogKind::Error, GetParam().message)) << log.entries().at(0).line;
}

// Several cases sit just past a limit: 0.04 s is over 1/30 (about 0.033), and layer 32 follows the
// last valid one, 31. 1e300 is a valid JSON number but does not fit a float.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadSettingsTest,
    ::testing::Values(BadSettings{"NotJson", "{ gravity", "not valid JSON"},
                      BadSettings{"NotAnObject", "[1, 2]", "top level"},
                      BadSettings{"GravityShape", R"({"gravity": [0]})", "\"gravity\""},
                      BadSettings{"GravityText", R"({"gravity": ["a", 1]})", "\"gravity\""},
                      BadSettings{"StepZero", R"({"fixedTimestep": 0})", "\"fixedTimestep\""},
                      BadSettings{"StepTooLong", R"({"fixedTimestep": 0.5})", "\"fixedTimestep\""},
                      // A millionth of a second per step would run 16,667 steps a frame: the game hangs.
                      BadSettings{"StepTiny", R"({"fixedTimestep": 1e-6})", "within [1/240, 1/30] s"},
                      BadSettings{"StepJustLong", R"({"fixedTimestep": 0.04})", "within [1/240, 1/30] s"},
                      BadSettings{"GravityHuge", R"({"gravity": [0, 1e300]})", "must be finite"},
                      BadSettings{"LayerNumber", R"({"layers": {"Player": 32}})", "\"layers\""},
                      BadSettings{"LayerShared", R"({"layers": {"A": 8, "B": 8}})", "share number 8"},
                      BadSettings{"UnknownLayer", R"({"layers": {"A": 8}, "collisions": {"A": ["B"]}})",
                                  "unknown layer \"B\""},
                      BadSettings{"UnknownSetting", R"({"gravityy": [0, 1]})", "unknown setting \"gravityy\""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, CollisionListsMustAgreeBothWays) {
    // A pair collides when each of the two layers that has a list names the other; a layer without
    // a list accepts every partner. C has no list here, so the other side alone decides for it.
    auto s = PhysicsSettings::Parse(
        R"({"layers": {"Default": 0, "A": 8, "B": 9, "C": 10}, "collisions": {"A": ["B", "C"], "B": ["C"]}})", "t");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->collides(8, 10));   // A lists C, C lists nothing: collides with all
    EXPECT_FALSE(s->collides(8, 9));   // B does not list A
    EXPECT_FALSE(s->collides(8, 0));   // A does not list Default
    EXPECT_TRUE(s->collides(9, 10));
    // The same rule covers a layer paired with itself: C has no list, so nothing excludes it.
    EXPECT_TRUE(s->collides(10, 10));
}

TEST_F(PhysicsTest, MissingOrBrokenFileKeepsTheCurrentSettings) {
    Vector2 before = Physics2D::gravity();
    LogCapture log;
    EXPECT_FALSE(Physics2D::LoadSettings("/nonexistent/physics.json"));
    EXPECT_TRUE(log.contains(LogKind::Error, "'/nonexistent/physics.json'"));

    // The process id keeps test processes that run at the same time from sharing the file.
    std::string path = ::testing::TempDir() + "physics_broken-" + std::to_string(::getpid()) + ".json";
    // The gravity is valid and the time step is not, so a loader that applied values while reading
    // would leave gravity at (0, -1). The temporary stream is closed at the end of this statement,
    // so the text is on disk before it is loaded.
    std::ofstream(path) << R"({"gravity": [0, -1], "fixedTimestep": -1})";
    EXPECT_FALSE(Physics2D::LoadSettings(path));
    EXPECT_TRUE(log.contains(LogKind::Error, path));
    EXPECT_EQ(Physics2D::gravity(), before);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), LAYER_PLAYER);
    std::remove(path.c_str());
}
