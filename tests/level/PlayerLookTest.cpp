// What the player shows of its own motion: a puff and a spark at its feet when
// it really lands (and not while it stands), eyes that turn to where it runs,
// and a death burst where it died.
#include "LevelTestWorld.h"

#include "level/PlayerEyes.h"
#include "platform/render/ParticleSystem.h"

namespace {

class PlayerLookTest : public LevelTestWorld {
protected:
    static ParticleSystem* effect(const Ref<GameObject>& obj) {
        return obj ? obj->getComponent<ParticleSystem>() : nullptr;
    }
    static bool playing(const Ref<GameObject>& obj) {
        ParticleSystem* ps = effect(obj);
        return ps && obj->activeInHierarchy() && ps->particleCount() > 0;
    }
};

TEST_F(PlayerLookTest, ALandingPuffsAndSparksAtTheFeetButStandingStillDoesNot) {
    playLevel(flatLevel());
    LevelController* session = LevelController::Instance;
    ASSERT_TRUE(session);
    frames(60);  // settled on the floor
    EXPECT_FALSE(playing(session->poolPuffParticle)) << "no puff while standing";
    EXPECT_FALSE(playing(session->poolSparkParticle)) << "no spark while standing";

    hold(0.0f, true);
    ASSERT_GT(until([] { return player()->hasJumped; }, 3), 0);
    hold(0.0f, false);
    // The jump's own puff is over (0.28 s) long before the landing (0.7 s later).
    ASSERT_GT(until([] { return player()->isGrounded; }, 120), 10);
    frame();
    EXPECT_TRUE(playing(session->poolPuffParticle)) << "a landing puffs";
    EXPECT_TRUE(playing(session->poolSparkParticle)) << "a landing sparks";
    const Vector2 puffAt = session->poolPuffParticle->transform().position();
    EXPECT_NEAR(puffAt.x, player()->transform().position().x, 0.01f);
    EXPECT_NEAR(puffAt.y, 0.0f, 0.05f) << "at the feet, on the floor's top";
}

TEST_F(PlayerLookTest, EyesTurnToTheRunDirectionAndLookDownWhileFalling) {
    playLevel(flatLevel());
    auto* eyes = player()->getComponent<PlayerEyes>();
    ASSERT_TRUE(eyes);
    frames(5);
    const float restingGaze = eyes->gaze().x;
    frames(20, -1.0f, false);
    EXPECT_EQ(eyes->facing(), -1.0f);
    EXPECT_GT(eyes->gaze().x, restingGaze) << "running looks further ahead than standing";
    frames(20, 1.0f, false);
    EXPECT_EQ(eyes->facing(), 1.0f);
    frames(5, 0.0f, false);
    frames(1, 0.0f, true);
    hold(0.0f, false);
    EXPECT_GT(until([] { return player()->rigid->velocity().y < -10.0f; }, 120), 0);
    frame();
    EXPECT_LT(eyes->gaze().y, -0.3f) << "falling looks down";
    EXPECT_EQ(eyes->facing(), 1.0f) << "standing still keeps the last direction";
}

TEST_F(PlayerLookTest, DeathLeavesABurstWhereThePlayerWas) {
    playLevel(flatLevel([] { LevelSetup::addHazard("Spikes", "Spike", {4.0f, 0.0f}, {8.0f, 1.0f}); }));
    hold(1.0f, false);
    ASSERT_GT(until([] { return PlayerController::IsDead; }, 120), 0);
    const Vector2 diedAt = player()->transform().position();
    frame();
    ParticleSystem* burst = effect(player()->destroyedParticle);
    ASSERT_TRUE(burst);
    EXPECT_TRUE(playing(player()->destroyedParticle)) << "the body breaks up when it vanishes";
    EXPECT_NEAR(Vector2::Distance(burst->transform().position(), diedAt), 0.0f, 0.01f);
    frames(30);  // half a second: every effect is over
    EXPECT_FALSE(playing(player()->destroyedParticle));
}

}  // namespace
