// Bouncing pads: the launch and the squash chain, re-arming only when the
// player's own contact ends; falling blocks: the shake, the fall and its layer;
// relays: one event per entry and exit of the player.
#include "objects/BouncingPad.h"
#include "objects/ColliderTrigger.h"
#include "objects/FallingObject.h"

#include "objects/ObjectsFixture.h"
#include "platform/physics/LayerMask.h"

#include <fmt/format.h>
#include <memory>

namespace {

class PadWorld : public ObjectsWorld {
protected:
    BouncingPad* pad = nullptr;

    void build() {
        playLevel(flatLevel([this] {
            GameObject* obj = GameObject::Create("Pad");
            obj->setActive(false);
            obj->setLayer(LayerMask::NameToLayer("Bouncing Pad"));
            obj->transform().setPosition({10.0f, 0.5f, 0.0f});
            obj->addComponent<BoxCollider2D>(Vector2{6.0f, 1.0f});
            pad = obj->addComponent<BouncingPad>();
            obj->setActive(true);
        }));
    }
    Collision2D fromPlayer() const {
        Collision2D c;
        c.gameObject = &player()->gameObject();
        return c;
    }
};

TEST_F(PadWorld, LaunchesOnceAndSquashesThroughItsChain) {
    build();
    pad->onCollisionEnter2D(fromPlayer());
    EXPECT_TRUE(pad->activated);
    frame();
    // Launched at upwardForce in the next step, less that step's gravity (84 units/s² × 1/60 s).
    EXPECT_NEAR(vel().y, static_cast<float>(pad->upwardForce), 84.0f / 60.0f + 0.1f);
    // The chain: 0.2 at 0.07 s, 1.9 at 0.14 s, … and back to 1 at 0.39 s; x never changes.
    float lowest = 10.0f, highest = 0.0f;
    int framesToRest = 0;
    for (int i = 1; i <= 40; ++i) {
        frame();
        const Vector3 s = pad->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, 1.0f);
        lowest = std::min(lowest, s.y);
        highest = std::max(highest, s.y);
        if (framesToRest == 0 && i > 5 && std::fabs(s.y - 1.0f) < 1e-4f) framesToRest = i;
    }
    EXPECT_NEAR(lowest, 0.2f, 0.05f);
    EXPECT_NEAR(highest, 1.9f, 0.05f);
    EXPECT_NEAR((framesToRest + 1) / 60.0f, 0.39f, 2.0f / 60.0f);
}

TEST_F(PadWorld, ReArmsOnlyWhenThePlayersContactEnds) {
    build();
    pad->onCollisionEnter2D(fromPlayer());
    Collision2D other;
    GameObject* rock = GameObject::Create("Rock");
    other.gameObject = rock;
    pad->onCollisionExit2D(other);
    EXPECT_TRUE(pad->activated) << "another body leaving the pad must not allow a second launch";
    pad->onCollisionExit2D(fromPlayer());
    EXPECT_FALSE(pad->activated);
}

TEST_F(PadWorld, APlayerHuggingAWallIsNotLaunched) {
    build();
    player()->isHuggingWall = true;
    pad->onCollisionEnter2D(fromPlayer());
    EXPECT_FALSE(pad->activated);
}

using BlockWorld = ObjectsWorld;

TEST_F(BlockWorld, ShakesWhenTouchedThenFallsOutOfTheLevel) {
    FallingObject* block = nullptr;
    playLevel([&] {
        LevelSetup::addLevelSpecifics(10.0f, 8.0f);
        LevelSetup::addPlayer({0.0f, 10.0f});
        LevelSetup::addSession();
        LevelSetup::addGround("Floor", {-50.0f, -2.0f}, {50.0f, 0.0f});
        GameObject* obj = LevelSetup::addGround("Block", {-3.0f, 8.0f}, {3.0f, 10.0f});
        obj->setActive(false);
        block = obj->addComponent<FallingObject>();
        block->delay = 0.5f;
        obj->setActive(true);
        LevelSetup::addEndPoint({48.0f, 1.0f});
    });
    until([&] { return block->isActivated(); }, 60);
    ASSERT_TRUE(block->isActivated()) << "standing on it touches it";
    const float y0 = 9.0f;
    float highest = y0;
    const float touchedAt = levelTime();
    until(
        [&] {
            highest = std::max(highest, block->transform().localPosition().y);
            return block->gameObject().layer() == LayerMask::NameToLayer("Player Shadow");
        },
        120);
    EXPECT_NEAR(levelTime() - touchedAt, 0.5f, 2.0f / 60.0f);
    EXPECT_GT(highest, y0 + 0.01f) << "it shook";
    EXPECT_LE(highest, y0 + FallingObject::SHAKE_HEIGHT * 1.5f);
    until([&] { return !block->gameObject().activeSelf(); }, 120);
    // 50 down in the fall, 50 more out of sight, from wherever the shake left it.
    EXPECT_NEAR(block->transform().localPosition().y, y0 - 2 * FallingObject::FALL_DISTANCE,
                FallingObject::SHAKE_HEIGHT + 1e-3f);
    EXPECT_EQ(block->gameObject().layer(), LayerMask::NameToLayer("Default"));
}

using RelayWorld = ObjectsWorld;

TEST_F(RelayWorld, FiresOncePerEntryAndExitOfThePlayerOnly) {
    ColliderTrigger* relay = nullptr;
    playLevel(flatLevel([&] {
        GameObject* obj = GameObject::Create("Relay");
        obj->setActive(false);
        obj->setLayer(LayerMask::NameToLayer("Deadzone"));
        obj->transform().setPosition({12.0f, 2.0f, 0.0f});
        obj->addComponent<BoxCollider2D>(Vector2{2.0f, 4.0f})->setIsTrigger(true);
        relay = obj->addComponent<ColliderTrigger>();
        record(relay->triggerEvent, "enter");
        record(relay->triggerExitEvent, "exit");
        obj->setActive(true);
    }));
    hold(1.0f, false);
    until([] { return pos().x > 20.0f; }, 120);
    EXPECT_EQ(firedNames(), "enter,exit");
    GameObject* rock = GameObject::Create("Rock");
    relay->onTriggerEnter2D(*rock->addComponent<BoxCollider2D>(Vector2{1.0f, 1.0f}));
    EXPECT_EQ(firedNames(), "enter,exit") << "bodies without the tag Player fire nothing";
}

}  // namespace

namespace {

/// A floor with a gap bridged by `blocks` crumbling blocks 2 wide and 1 high,
/// side by side, their tops level with the floor's; the player starts at x
/// startX. Tiled units: one tile is one unit, y grows down.
std::shared_ptr<LevelFile> bridgeLevel(int blocks, float startX) {
    LevelClassList::install();
    std::string objects;
    for (int i = 0; i < blocks; ++i)
        objects += fmt::format(R"(<object id="{}" type="FallingObject" x="{}" y="50" width="2" height="1"><properties>
   <property name="delay" type="float" value="3"/></properties></object>)",
                               10 + i, 30 + 2 * i);
    const std::string text = testMap(120, fmt::format(R"(  <object id="1" type="PlayerStart" x="{}" y="50"><point/></object>
  <object id="2" type="EndPoint" x="110" y="46" width="2" height="4"/>
  <object id="3" type="Ground" x="0" y="50" width="30" height="4"/>
  <object id="4" type="Ground" x="{}" y="50" width="60" height="4"/>
  <object id="5" type="BottomLimit" x="0" y="58"><point/></object>
  {})",
                                                       startX, 30 + 2 * blocks, objects));
    LevelFileResult r = loadLevelFileFromString(text, "bridge.tmx");
    EXPECT_TRUE(r.level) << r.error->text();
    return r.level ? std::make_shared<LevelFile>(*r.level) : nullptr;
}

}  // namespace

TEST_F(BlockWorld, ARunAtTopSpeedCrossesTheSeamsOfABridgeOfBlocksWithoutSlowing) {
    // Six blocks between two floors: seven seams. The player covers half a unit
    // a frame at top speed and the physics meets a side face only within a few
    // thousandths of one, so the runs start 0.005 apart across a whole frame's
    // travel: some run reaches every seam at the worst distance.
    constexpr float STRIDE = 0.005f;
    constexpr int RUNS = 100;
    std::string slowRuns;
    for (int run = 0; run < RUNS; ++run) {
        auto file = bridgeLevel(6, 10.0f + run * STRIDE);
        ASSERT_TRUE(file);
        playLevel([file] { LevelScenes::build(*file); });
        hold(1.0f, false);
        ASSERT_GT(until([] { return pos().x > 28.0f; }, 300), 0) << "the run up";
        ASSERT_TRUE(player()->maxSpeedReached);
        const float topSpeed = vel().x;
        float slowest = topSpeed;
        float slowAt = 0.0f;
        until(
            [&] {
                if (vel().x < slowest) slowest = vel().x, slowAt = pos().x;
                return pos().x > 46.0f;
            },
            300);
        if (slowest < 0.99f * topSpeed)
            slowRuns +=
                fmt::format(" start {:.3f}: {:.1f} units/s at x {:.2f};", 10.0f + run * STRIDE, slowest, slowAt);
    }
    EXPECT_EQ(slowRuns, "") << "runs at top speed that slowed on the bridge (blocks from x 30 to 42, seams every 2)";
}
