// Bouncing pads: the launch and the squash chain, re-arming only when the
// player's own contact ends; falling blocks: the shake, the fall and its layer;
// relays: one event per entry and exit of the player.
#include "objects/BouncingPad.h"
#include "objects/ColliderTrigger.h"
#include "objects/FallingObject.h"

#include "objects/ObjectsFixture.h"
#include "platform/physics/LayerMask.h"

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
    until([&] {
        highest = std::max(highest, block->transform().localPosition().y);
        return block->gameObject().layer() == LayerMask::NameToLayer("Player Shadow");
    }, 120);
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
