// Pools hand objects out last in, first out and grow on demand; the tracking
// line's redraw thresholds; projectiles: one hit particle for two contacts,
// straight shots hidden after 4 s, homing shots after their lifetime cap.
#include "objects/PoolManager.h"
#include "objects/ShooterObject.h"
#include "objects/ShootingObject.h"

#include "objects/ObjectsFixture.h"
#include "platform/render/LineRenderer.h"

namespace {

GameObject* plainPoolable() {
    GameObject* obj = GameObject::Create("Item");
    obj->setActive(false);
    obj->addComponent<PoolableObject>();
    return obj;
}

using Pools = ObjectsWorld;

TEST_F(Pools, LastInFirstOutAndGrowsByOneWhenEmpty) {
    PoolManager* pool = nullptr;
    loadLevel(flatLevel([&] {
        pool = GameObject::Create("Pool")->addComponent<PoolManager>();
        pool->makeCopy = plainPoolable;
        pool->initializedObject = 2;
    }));
    frame();
    ASSERT_EQ(pool->pooledObjects.size(), 2u);
    PoolableObject* second = pool->pooledObjects.back().get();
    PoolableObject* a = pool->retrieveObject();
    EXPECT_EQ(a, second) << "the last one in comes out first";
    PoolableObject* b = pool->retrieveObject();
    PoolableObject* c = pool->retrieveObject();  // empty: one more is made
    EXPECT_EQ(pool->made(), 3);
    for (PoolableObject* p : {a, b, c}) p->setActive(nullptr);
    b->gameObject().setActive(false);  // switched off by any means: back to the pool
    a->gameObject().setActive(false);
    EXPECT_EQ(pool->retrieveObject(), a);
    EXPECT_EQ(pool->retrieveObject(), b);
    EXPECT_EQ(&b->transform().parent()->gameObject(), &pool->gameObject());
}

struct RedrawCase {
    const char* name;
    float turned;   ///< degrees since the last redraw
    float after;    ///< seconds since the last redraw
    bool redraws;
};

class TrackingLine : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(TrackingLine, RedrawsOnlyPastItsThresholds) {
    const RedrawCase c = GetParam();
    ShooterObject s;
    s.lastUpdatedLineAt = 10.0f;
    EXPECT_EQ(s.lineRedrawDue(c.turned, 10.0f + c.after), c.redraws);
    EXPECT_EQ(s.lineRedrawDue(-c.turned, 10.0f + c.after), c.redraws) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(Thresholds, TrackingLine,
                         ::testing::Values(RedrawCase{"tinyTurnLongAfter", 0.3f, 5.0f, false},
                                           RedrawCase{"bigTurnAtOnce", 3.01f, 0.0f, true},
                                           RedrawCase{"middleTurnTooSoon", 1.0f, 0.1f, false},
                                           RedrawCase{"middleTurnAfterInterval", 1.0f, 0.21f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

class Projectiles : public ObjectsWorld {
protected:
    ShooterObject* shooter = nullptr;

    void SetUp() override {
        ObjectsWorld::SetUp();
        ShootingObject::HitParticlesShown = 0;
    }

    /// A level from a map with one turret; returns after the level has come in.
    void playMap(const std::string& turretProps, const std::string& extra = "") {
        LevelClassList::install();
        const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="200" height="60" tilewidth="9" tileheight="9" infinite="0" nextobjectid="20">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup id="1" name="Level">
  <object id="1" type="PlayerStart" x="90" y="450"><point/></object>
  <object id="2" type="EndPoint" x="1700" y="414" width="18" height="36"/>
  <object id="3" type="BottomLimit" x="0" y="530"><point/></object>
  <object id="4" type="Ground" x="0" y="450" width="1800" height="36"/>
  <object id="5" type="ShooterObject" x="900" y="400"><point/><properties>)" + turretProps + R"(</properties></object>)" +
                                 extra + R"(
 </objectgroup>
</map>)";
        ASSERT_NO_FATAL_FAILURE(playMapText(text, "turret.tmx"));
        for (GameObject* g : SceneManager::GetActiveScene()->rootObjects())
            if (auto* s = g->getComponent<ShooterObject>()) shooter = s;
        ASSERT_TRUE(shooter);
    }
};

TEST_F(Projectiles, StraightShotsLiveFourSecondsAndTwoContactsMakeOneBurst) {
    playMap(R"(<property name="turnSpeed" type="float" value="0"/><property name="aims" type="bool" value="false"/>
               <property name="angle" type="float" value="90"/><property name="initialDelay" type="float" value="1.5"/>
               <property name="intervalDelay" type="float" value="100"/>)");
    // Fired straight up into open sky: nothing to hit.
    ASSERT_GT(until([&] { return static_cast<bool>(shooter->so); }, 120), 0);
    ShootingObject* shot = shooter->so.get();
    const float firedAt = levelTime();
    until([&] { return !shot->gameObject().activeSelf(); }, 400);
    EXPECT_NEAR(levelTime() - firedAt, ShootingObject::HIDE_AFTER, 2.0f / 60.0f);
    EXPECT_EQ(ShootingObject::HitParticlesShown, 0);

    // Two contacts delivered in one step with something ahead of the shot
    // (its normal points back down at it): the second is ignored.
    shot->gameObject().setActive(true);
    Collision2D hit;
    hit.contacts.push_back({{1.0f, 1.0f}, {0.0f, -1.0f}});
    shot->onCollisionEnter2D(hit);
    shot->onCollisionEnter2D(hit);
    EXPECT_EQ(ShootingObject::HitParticlesShown, 1);
}

TEST_F(Projectiles, ABlockBesideTheTurretStopsOnlyTheShotsFlyingIntoIt) {
    // The turret hangs 0.4 under a block (its centre 15.56 up, the block's
    // underside 15.96); its 1.2-long missiles start overlapping the block.
    // Fired down they must fly on to the floor (its top at 10); fired up
    // they hit the block.
    struct Case {
        const char* what;
        float angle;
        float hitAboveY, hitBelowY;  ///< where the missile's centre stops, units
    };
    const Case cases[] = {{"fired down, away from the block", -90.0f, 10.0f, 11.0f},
                          {"fired up, into the block", 90.0f, 15.0f, 16.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shooter = nullptr;
        playMap(R"(<property name="turnSpeed" type="float" value="0"/><property name="aims" type="bool" value="false"/>
                   <property name="speed" type="float" value="20"/><property name="initialDelay" type="float" value="1.5"/>
                   <property name="intervalDelay" type="float" value="100"/><property name="angle" type="float" value=")" +
                    std::to_string(c.angle) + R"("/>)",
                R"(<object id="6" name="Mount" type="Ground" x="882" y="378.4" width="36" height="18"/>)");
        ASSERT_GT(until([&] { return static_cast<bool>(shooter->so); }, 120), 0);
        ShootingObject* shot = shooter->so.get();
        ASSERT_GT(until([&] { return shot->isDestroyedByHit; }, 120), 0);
        const float y = shot->transform().position().y;
        EXPECT_GT(y, c.hitAboveY);
        EXPECT_LT(y, c.hitBelowY);
        SceneManager::ClearBuildList();
    }
}

TEST_F(Projectiles, ATurretSetIntoABlockDrawsItsTrackingLineOutOfIt) {
    // The turret's centre sits inside the block it is set into; it aims right
    // at a wall 20 units away (its left face at x = 120). The line must run
    // from the turret to that wall, not stop at the block it starts in.
    playMap(R"(<property name="turnSpeed" type="float" value="0"/><property name="aims" type="bool" value="false"/>
               <property name="angle" type="float" value="0"/><property name="initialDelay" type="float" value="100"/>)",
            R"(<object id="6" name="Mount" type="Ground" x="882" y="390" width="36" height="18"/>
               <object id="7" name="Wall" type="Ground" x="1080" y="300" width="36" height="150"/>)");
    frames(2);
    LineRenderer* line = shooter->trackingLine.get();
    ASSERT_TRUE(line);
    ASSERT_GE(line->positionCount(), 2);
    const float length = line->getPosition(1).x;
    const float toWall = 120.0f - line->transform().position().x;
    EXPECT_NEAR(length, toWall, 0.05f);
}

TEST_F(Projectiles, HomingShotThatNeverHitsGoesBackToItsPool) {
    // Aimed away and too weak to turn round in a tight space: it circles, never touching anything.
    playMap(R"(<property name="turnSpeed" type="float" value="2"/><property name="aims" type="bool" value="false"/>
               <property name="angle" type="float" value="90"/><property name="speed" type="float" value="20"/>
               <property name="initialDelay" type="float" value="1.5"/><property name="intervalDelay" type="float" value="100"/>)");
    ASSERT_GT(until([&] { return static_cast<bool>(shooter->so); }, 120), 0);
    ShootingObject* shot = shooter->so.get();
    ASSERT_TRUE(shot->isHoming);
    const float firedAt = levelTime();
    ASSERT_GT(until([&] { return !shot->gameObject().activeSelf(); }, 1200), 0);
    EXPECT_GE(levelTime() - firedAt, ShootingObject::HIDE_AFTER);
    EXPECT_LE(levelTime() - firedAt, ShootingObject::HOMING_HIDE_AFTER + 2.0f / 60.0f);
}

}  // namespace
