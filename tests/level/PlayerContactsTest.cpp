// Contacts: death by each hazard tag (sound and statistic), the end point,
// riding a moving platform, and hugs that end when the wall is gone.
#include "LevelTestWorld.h"

#ifdef PELLIMORE_HAVE_CAMERA
#include "camera/BottomLimit.h"
#include "camera/DeadzoneCamera.h"
#include "platform/render/Camera.h"
#endif

namespace {

class PlayerContactsTest : public LevelTestWorld {
protected:
    static float colliderTop() { return player()->boxColl->bounds().max().y; }
};

TEST_F(PlayerContactsTest, EachHazardTagKillsWithItsSoundAndStatistic) {
    struct Case { const char* tag; const char* sound; const char* statistic; const char* cause; };
    const Case cases[] = {
        {"Spike", "Death Spike", "DeathBySpike", "spike"},
        {"Blade", "Death Blade", "DeathBySaw", "blade"},
        {"Laser", "Death Laser", "DeathByLaser", "laser"},
        {"Missile", "Missile Hit", "DeathByMissile", "missile"},
        {"Untagged", nullptr, nullptr, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        audio.clear();
        HapticVibration::ResetCounts();
        InputController::CurrentControlSchemeIsTouch = true;
        playLevel(flatLevel([&c] { LevelSetup::addHazard("Hazard", c.tag, {2.0f, 0.0f}, {3.0f, 1.0f}); }));
        int diedEvents = 0;
        auto previous = EventListeners::receivers().LevelController_PlayerDied;
        EventListeners::receivers().LevelController_PlayerDied = [&diedEvents, previous] {
            ++diedEvents;
            previous();
        };
        hold(1.0f, false);
        ASSERT_GT(until([] { return PlayerController::IsDead; }, 120), 0);
        EXPECT_FALSE(player()->isActive);
        EXPECT_EQ(PlayerController::DeathCause, c.cause);
        EXPECT_EQ(diedEvents, 1);
        if (c.sound) {
            EXPECT_EQ(soundCount(c.sound), 1);
            EXPECT_EQ(PlayerPrefsWrapper::GetInt(c.statistic, 0), 1);
        }
        for (const char* other : {"Death Spike", "Death Blade", "Death Laser", "Missile Hit", "Fall Death"})
            if (!c.sound || std::string(other) != c.sound) {
                EXPECT_EQ(soundCount(other), 0) << other;
            }
        frames(10);
        EXPECT_EQ(diedEvents, 1) << "one death per run";
        PlayerPrefsWrapper::DeleteAll();
        PellimoreStatsManager::ResetForTests();
        SceneManager::ClearBuildList();
        EventListeners::clearReceivers();
    }
}

TEST_F(PlayerContactsTest, ALaserLayerKillsAndOtherLayersDoNot) {
    GameObject* block = nullptr;
    playLevel(flatLevel([&block] {
        GameObject* beam = LevelSetup::addHazard("Beam", "Laser", {4.0f, 0.0f}, {4.5f, 3.0f});
        beam->setLayer(LayerMask::NameToLayer("Laser"));
        block = LevelSetup::addHazard("Block", "Spike", {2.0f, 0.0f}, {2.5f, 3.0f});
        block->setLayer(LayerMask::NameToLayer("Default"));  // a spike tag alone does not kill
    }));
    hold(1.0f, false);
    frames(60);
    EXPECT_FALSE(PlayerController::IsDead);
    block->setActive(false);
    ASSERT_GT(until([] { return PlayerController::IsDead; }, 120), 0);
    EXPECT_EQ(PlayerController::DeathCause, "laser");
}

TEST_F(PlayerContactsTest, ATurnedSawBladeKillsOnlyInsideItsDrawnDisc) {
    // A 3-unit blade is drawn as a disc of radius 1.5 (its teeth's tips),
    // turned 45° as a spinning blade often is. Its box turned with it would
    // reach 2.12 down from the centre: below the disc, where nothing is drawn.
    const float playerTop = LevelSetup::playerSize().y;
    const float radius = 1.5f;
    struct Case {
        const char* what;
        float gapUnderDisc;  ///< from the player's top to the disc's lowest point, units
        bool dies;
    };
    const Case cases[] = {
        {"running under the disc with 0.3 to spare", 0.3f, false},
        {"running into the disc, 0.3 deep", -0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playLevel(flatLevel([&] {
            const float centreY = playerTop + c.gapUnderDisc + radius;
            GameObject* saw = LevelSetup::addHazard("Saw", "Blade", {6.0f - radius, centreY - radius},
                                                    {6.0f + radius, centreY + radius});
            saw->transform().setRotationZ(45.0f);
        }));
        hold(1.0f, false);
        const int frame = until([] { return PlayerController::IsDead || pos().x > 12.0f; }, 240);
        ASSERT_GT(frame, 0);
        EXPECT_EQ(PlayerController::IsDead, c.dies);
        if (c.dies) {
            EXPECT_EQ(PlayerController::DeathCause, "blade");
        }
        SceneManager::ClearBuildList();
    }
}

#ifdef PELLIMORE_HAVE_CAMERA
TEST_F(PlayerContactsTest, DroppingBelowTheFallLineIsADeathByFall) {
    playLevel([] {
        LevelSetup::addLevelSpecifics(10, 8);
        GameObject* cam = GameObject::Create("Camera");
        cam->addComponent<Camera>();
        cam->addComponent<DeadzoneCamera>();
        LevelSetup::addPlayer({0.0f, 0.0f});
        LevelSetup::addSession();
        LevelSetup::addGround("Ledge", {-20.0f, -2.0f}, {2.0f, 0.0f});
        GameObject* fall = GameObject::Create("Fall Line");
        fall->transform().setPosition({0.0f, -10.0f, 0.0f});
        fall->addComponent<BottomLimit>();
        LevelSetup::addEndPoint({-15.0f, 1.0f});
    });
    hold(1.0f, false);
    ASSERT_GT(until([] { return PlayerController::IsDead; }, 600), 0);
    EXPECT_EQ(PlayerController::DeathCause, "fall");
    EXPECT_EQ(soundCount("Fall Death"), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("DeathByFall", 0), 1);
}
#endif

TEST_F(PlayerContactsTest, AMovingPlatformCarriesThePlayerWithAndAgainstTheInput) {
    GameObject* platform = nullptr;
    playLevel([&] {
        LevelSetup::addLevelSpecifics(10, 8);
        LevelSetup::addPlayer({0.0f, 2.0f});
        LevelSetup::addSession();
        platform = LevelSetup::addMovingPlatform("Platform", {-10.0f, 1.0f}, {10.0f, 2.0f});
        LevelSetup::addGround("Floor", {-50.0f, -2.0f}, {50.0f, 0.0f});
        LevelSetup::addEndPoint({45.0f, 1.0f});
    });
    frames(3);
    ASSERT_TRUE(player()->isGrounded);
    ASSERT_EQ(player()->getStandingOnCollider(), platform->getComponent<Collider2D>());
    const float step = 0.05f;  // platform moves right this much every frame
    auto movePlatform = [&] {
        const Vector3 p = platform->transform().position();
        platform->transform().setPosition({p.x + step, p.y, p.z});
    };
    // Standing still: carried exactly with the platform.
    hold(0.0f, false);
    frame();
    float x = pos().x;
    for (int i = 0; i < 20; ++i) {
        movePlatform();
        frame();
    }
    EXPECT_NEAR(pos().x - x, 20 * step, 0.02f);
    // Pushing left: its own motion plus the platform's step.
    hold(-0.3f, false);
    frames(3);
    x = pos().x;
    for (int i = 0; i < 10; ++i) {
        movePlatform();
        frame();
    }
    const float own = -0.3f * player()->accelertaion * DT * DT;  // per frame
    EXPECT_NEAR(pos().x - x, 10 * (step + own) + 10 * own, 0.05f);
}

TEST_F(PlayerContactsTest, ARisingLiftCarriesAStandingPlayerSmoothlyAndItCanJumpOffIt) {
    // A lift rising at 6 units/s under a player standing still: the player rides
    // with its feet on the lift's top every frame, never airborne, and a Jump
    // pressed half way up takes off as from a standing lift, plus the lift's rise.
    GameObject* lift = nullptr;
    playLevel([&] {
        LevelSetup::addLevelSpecifics(10, 8);
        LevelSetup::addPlayer({0.0f, 2.0f});
        LevelSetup::addSession();
        lift = LevelSetup::addMovingPlatform("Lift", {-5.0f, 1.0f}, {5.0f, 2.0f});
        LevelSetup::addGround("Floor", {-50.0f, -2.0f}, {50.0f, 0.0f});
        LevelSetup::addEndPoint({45.0f, 1.0f});
    });
    frames(3);
    ASSERT_TRUE(player()->isGrounded);
    ASSERT_EQ(player()->getStandingOnCollider(), lift->getComponent<Collider2D>());
    const float liftSpeed = 6.0f;  // units/s
    const float step = liftSpeed * DT;
    auto liftTop = [&] { return lift->getComponent<Collider2D>()->bounds().max().y; };
    auto feet = [] { return player()->boxColl->bounds().min().y; };
    auto raiseLift = [&] {
        const Vector3 p = lift->transform().position();
        lift->transform().setPosition({p.x, p.y + step, p.z});
    };
    hold(0.0f, false);
    frame();
    const float standing = feet() - liftTop();  // the contact's skin, a few hundredths
    for (int i = 1; i <= 30; ++i) {
        raiseLift();
        frame();
        EXPECT_TRUE(player()->isGrounded) << "frame " << i << " of the rise";
        EXPECT_NEAR(feet() - liftTop(), standing, 0.02f) << "frame " << i << " of the rise";
    }
    // Jump half way up: it takes off at its jump speed (one step of gravity
    // spent) and pulls away from the lift by the difference of the speeds.
    hold(0.0f, true);
    raiseLift();
    frame();
    EXPECT_FALSE(player()->isGrounded);
    EXPECT_EQ(soundCount("Jump"), 1);
    EXPECT_NEAR(vel().y, player()->jumpSpeed, 2.0f);
    const float gap0 = feet() - liftTop();
    for (int i = 0; i < 5; ++i) {
        raiseLift();
        frame();
    }
    EXPECT_GT(feet() - liftTop() - gap0, 5.0f * (player()->jumpSpeed - liftSpeed) * DT * 0.75f);
    EXPECT_FALSE(player()->isGrounded);
}

TEST_F(PlayerContactsTest, TheHugEndsWhenSlidingOffTheWallsBottomAndLateAfterLosingIt) {
    playLevel(flatLevel([] { LevelSetup::addGround("Short Wall", {2.0f, 2.5f}, {3.0f, 5.0f}); }));
    frames(2);
    hold(1.0f, true);
    frame();
    hold(1.0f, false);
    ASSERT_GT(until([] { return player()->isHuggingWall; }, 60), 0);
    // Slides down past the wall's bottom: the hug ends at once when the contact ends.
    ASSERT_GT(until([] { return !player()->isHuggingWall; }, 400), 0);
    EXPECT_LT(colliderTop(), 2.5f + 0.05f);
}

}  // namespace
