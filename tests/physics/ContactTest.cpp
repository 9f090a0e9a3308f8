// Contacts and triggers: begin, persist and end as boxes land, rest, leave,
// get disabled or destroyed, and change layer.
#include "PhysicsFixture.h"

#include "platform/core/Log.h"

namespace {

struct Landing {
    GameObject* ground;
    GameObject* crate;
    Rigidbody2D* rb;
    ContactLog* groundLog;
    ContactLog* crateLog;
};

Landing landCrate() {
    Landing s{};
    s.ground = PhysicsTest::box("ground", {0.0f, 0.0f}, {10.0f, 1.0f}, LAYER_ENV);
    s.crate = PhysicsTest::box("crate", {0.0f, 3.0f}, {1.0f, 1.0f});
    s.rb = PhysicsTest::body(s.crate);
    s.groundLog = s.ground->addComponent<ContactLog>();
    s.crateLog = s.crate->addComponent<ContactLog>();
    PhysicsTest::frames(90);  // falls 2.5 units in about 0.7 s, then rests
    return s;
}

}  // namespace

TEST_F(PhysicsTest, LandingCrateBeginsPersistsEveryStepAndEndsWhenLifted) {
    Landing s = landCrate();
    ASSERT_EQ(s.crateLog->folded(), (std::vector<std::string>{"enter ground", "stay ground"}));
    EXPECT_EQ(s.groundLog->folded(), (std::vector<std::string>{"enter crate", "stay crate"}));
    EXPECT_NEAR(s.rb->position().y, 1.0f, 0.03f);

    // Contact points lie on the ground's top; normals point from the other towards the receiver.
    ASSERT_EQ(s.crateLog->lastContacts.size(), 2u);
    for (const ContactPoint2D& p : s.crateLog->lastContacts) {
        EXPECT_NEAR(p.point.y, 0.5f, 0.02f);
        EXPECT_NEAR(p.normal.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(s.groundLog->lastContacts.at(0).normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(s.groundLog->lastRigidbody, s.rb);
    EXPECT_EQ(s.crateLog->lastRigidbody, nullptr);  // the ground is static
    EXPECT_EQ(s.crateLog->lastOtherCollider, s.crate->getComponent<BoxCollider2D>());

    // Persist keeps coming every step, also once the crate could sleep.
    int stays = s.crateLog->count("stay ground");
    frames(60);
    EXPECT_EQ(s.crateLog->count("stay ground"), stays + 60);

    s.rb->setPosition({0.0f, 5.0f});
    frames(1);
    EXPECT_EQ(s.crateLog->events.back(), "exit ground");
    EXPECT_EQ(s.groundLog->events.back(), "exit crate");
    EXPECT_EQ(s.crateLog->count("enter ground"), 1);
    EXPECT_EQ(s.crateLog->count("exit ground"), 1);
    frames(5);
    EXPECT_EQ(s.crateLog->events.back(), "exit ground");  // nothing more while in the air
}

TEST_F(PhysicsTest, SensorReportsEnterStayExitAndLetsTheBodyThrough) {
    GameObject* zone = box("zone", {0.0f, 0.0f}, {4.0f, 1.0f});
    zone->getComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* crate = box("crate", {0.0f, 2.0f}, {1.0f, 1.0f});
    Rigidbody2D* rb = body(crate);
    auto* crateLog = crate->addComponent<ContactLog>();

    frames(120);
    EXPECT_LT(rb->position().y, -3.0f);  // fell through
    EXPECT_EQ(zoneLog->folded(),
              (std::vector<std::string>{"trigger-enter crate", "trigger-stay crate", "trigger-exit crate"}));
    EXPECT_EQ(crateLog->folded(),
              (std::vector<std::string>{"trigger-enter zone", "trigger-stay zone", "trigger-exit zone"}));
}

// The layer calls only components whose class has contact callbacks of its own:
// one that overrides a single callback must still hear it.
class StayOnly : public Component {
public:
    int stays = 0;
    void onCollisionStay2D(const Collision2D&) override { ++stays; }
};
class TriggerExitOnly : public Component {
public:
    int exits = 0;
    void onTriggerExit2D(Collider2D&) override { ++exits; }
};

TEST_F(PhysicsTest, AComponentWithASingleCallbackHearsIt) {
    GameObject* zone = box("zone", {0.0f, 3.0f}, {4.0f, 1.0f});  // half a unit above the resting crate
    zone->getComponent<BoxCollider2D>()->setIsTrigger(true);
    auto* zoneExits = zone->addComponent<TriggerExitOnly>();
    box("ground", {0.0f, 0.0f}, {4.0f, 1.0f});
    GameObject* crate = box("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
    body(crate);
    auto* crateStays = crate->addComponent<StayOnly>();
    auto* crateExits = crate->addComponent<TriggerExitOnly>();
    frames(120);  // falls through the zone and comes to rest on the ground
    EXPECT_EQ(zoneExits->exits, 1);
    EXPECT_EQ(crateExits->exits, 1);
    EXPECT_GT(crateStays->stays, 30);
}

// Taking a resting crate out of the world ends its contact at once, on both sides.
struct EndCase {
    const char* name;
    void (*act)(GameObject& crate);
    bool checkCrateSide;  ///< a destroyed object's own components may or may not still hear it
};
inline void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }


class EndCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndCallbackTest, EndsContactImmediately) {
    Landing s = landCrate();
    ASSERT_EQ(s.groundLog->events.back(), "stay crate");
    GetParam().act(*s.crate);
    EXPECT_EQ(s.groundLog->events.back(), "exit crate");
    EXPECT_EQ(s.groundLog->count("exit crate"), 1);
    if (GetParam().checkCrateSide) {
        EXPECT_EQ(s.crateLog->events.back(), "exit ground");
    }
    std::size_t before = s.groundLog->events.size();
    frames(3);
    EXPECT_EQ(s.groundLog->events.size(), before);  // no stray stay or second exit
}

INSTANTIATE_TEST_SUITE_P(
    Physics, EndCallbackTest,
    ::testing::Values(
        EndCase{"DisableCollider", [](GameObject& c) { c.getComponent<BoxCollider2D>()->setEnabled(false); }, true},
        EndCase{"DeactivateObject", [](GameObject& c) { c.setActive(false); }, true},
        EndCase{"DestroyObject", [](GameObject& c) { GameObject::Destroy(&c); }, false},
        EndCase{"DestroyCollider", [](GameObject& c) { GameObject::Destroy(c.getComponent<BoxCollider2D>()); }, true},
        EndCase{"DisableBody", [](GameObject& c) { c.getComponent<Rigidbody2D>()->setSimulated(false); }, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, ReenabledColliderBeginsAgain) {
    Landing s = landCrate();
    auto* col = s.crate->getComponent<BoxCollider2D>();
    col->setEnabled(false);
    col->setEnabled(true);
    frames(1);
    EXPECT_EQ(s.crateLog->folded(), (std::vector<std::string>{"enter ground", "stay ground", "exit ground",
                                                               "enter ground"}));
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtNextStep) {
    Landing s = landCrate();
    s.crate->setLayer(LAYER_GHOST);
    EXPECT_EQ(s.crateLog->events.back(), "stay ground");  // nothing yet
    frames(1);
    EXPECT_EQ(s.crateLog->events.back(), "exit ground");
    frames(30);
    EXPECT_LT(s.rb->position().y, 0.0f);  // falls through the ground now
    s.crate->setLayer(0);
    frames(1);
    EXPECT_EQ(s.crateLog->events.back(), "exit ground");  // below the ground: no new contact
}

TEST_F(PhysicsTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    GameObject* ground = box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* groundLog = ground->addComponent<ContactLog>();
    GameObject* parent = GameObject::Create("cart");
    parent->transform().setPosition({0.0f, 3.0f});
    Rigidbody2D* rb = body(parent);
    auto* parentLog = parent->addComponent<ContactLog>();
    GameObject* wheel = box("wheel", {0.0f, 2.0f}, {1.0f, 1.0f});  // one unit below the cart
    wheel->transform().setParent(&parent->transform());
    auto* wheelLog = wheel->addComponent<ContactLog>();

    frames(90);
    EXPECT_EQ(wheel->getComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->position().y, 2.0f, 0.03f);  // the wheel rests on the ground
    EXPECT_EQ(wheelLog->folded(), (std::vector<std::string>{"enter ground", "stay ground"}));
    EXPECT_EQ(parentLog->folded(), (std::vector<std::string>{"enter ground", "stay ground"}));
    EXPECT_EQ(groundLog->lastRigidbody, rb);
    EXPECT_NEAR(wheel->transform().position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, CollidersThatAreBothStaticNeverTouch) {
    GameObject* a = box("a", {0.0f, 0.0f}, {2.0f, 2.0f});
    auto* log = a->addComponent<ContactLog>();
    box("b", {0.5f, 0.0f}, {2.0f, 2.0f});
    frames(3);
    EXPECT_TRUE(log->events.empty());
}

// The player's death disables its collider inside the contact callback; other
// contacts of the same step must then be skipped, not read from freed memory.
struct InCallbackCase {
    const char* name;
    void (*act)(const Collision2D& c);
};
inline void PrintTo(const InCallbackCase& c, std::ostream* os) { *os << c.name; }


class ActOnEnter : public Component {
public:
    void (*act)(const Collision2D&) = nullptr;
    int enters = 0;
    void onCollisionEnter2D(const Collision2D& c) override {
        ++enters;
        act(c);
    }
};

class InCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<InCallbackCase> {};

TEST_P(InCallbackTest, ChangingTheWorldInsideACallbackIsSafe) {
    // A row of tiles so the crate lands on three at once.
    std::vector<Ref<ContactLog>> tiles;
    for (int i = -1; i <= 1; ++i)
        tiles.emplace_back(box("tile" + std::to_string(i), {i * 1.0f, 0.0f}, {1.0f, 1.0f})->addComponent<ContactLog>());
    GameObject* crate = box("crate", {0.0f, 2.0f}, {2.5f, 1.0f});
    body(crate);
    auto* actor = crate->addComponent<ActOnEnter>();
    actor->act = GetParam().act;
    frames(90);
    EXPECT_GE(actor->enters, 1);
    for (const Ref<ContactLog>& t : tiles) {
        if (!t) continue;  // destroyed by the callback
        // Never a stay or exit without an enter before it, never two enters in a row.
        bool touching = false;
        for (const std::string& e : t->events) {
            if (e == "enter crate") EXPECT_FALSE(touching) << e;
            else EXPECT_TRUE(touching) << e;
            touching = e != "exit crate";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, InCallbackTest,
    ::testing::Values(
        InCallbackCase{"DisableOwnCollider", [](const Collision2D& c) { c.otherCollider->setEnabled(false); }},
        InCallbackCase{"DisableOtherCollider", [](const Collision2D& c) { c.collider->setEnabled(false); }},
        InCallbackCase{"DeactivateSelf", [](const Collision2D& c) { c.otherCollider->gameObject().setActive(false); }},
        InCallbackCase{"DestroyOther", [](const Collision2D& c) { GameObject::Destroy(c.gameObject); }},
        InCallbackCase{"TurnKinematic",
                       [](const Collision2D& c) {
                           c.otherCollider->attachedRigidbody()->setBodyType(RigidbodyType2D::Kinematic);
                       }},
        InCallbackCase{"Resize",
                       [](const Collision2D& c) {
                           static_cast<BoxCollider2D*>(c.collider)->setSize({0.5f, 0.5f});
                       }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, DisablingATriggerEndsTheOverlapOnBothSides) {
    GameObject* zone = box("zone", {0.0f, 0.0f}, {4.0f, 4.0f});
    auto* zoneCol = zone->getComponent<BoxCollider2D>();
    zoneCol->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* crate = box("crate", {0.0f, 0.0f}, {1.0f, 1.0f});
    body(crate)->setGravityScale(0.0f);
    auto* crateLog = crate->addComponent<ContactLog>();
    frames(2);
    ASSERT_EQ(crateLog->folded(), (std::vector<std::string>{"trigger-enter zone", "trigger-stay zone"}));
    zoneCol->setEnabled(false);
    EXPECT_EQ(zoneLog->events.back(), "trigger-exit crate");
    EXPECT_EQ(crateLog->events.back(), "trigger-exit zone");
    frames(2);
    EXPECT_EQ(crateLog->events.back(), "trigger-exit zone");
}

TEST_F(PhysicsTest, SameSceneSameResultBitForBit) {
    auto run = [] {
        FrameLoop::instance().resetForTests();
        box("ground", {0.0f, 0.0f}, {20.0f, 1.0f});
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 6; ++i) {
            GameObject* c = box("crate" + std::to_string(i), {i * 0.7f - 2.0f, 2.0f + i * 1.1f}, {1.0f, 1.0f});
            bodies.push_back(body(c));
        }
        frames(150);
        std::vector<float> out;
        for (Rigidbody2D* rb : bodies) {
            out.push_back(rb->position().x);
            out.push_back(rb->position().y);
            out.push_back(rb->rotation());
        }
        return out;
    };
    std::vector<float> first = run();
    EXPECT_EQ(run(), first);
}

TEST_F(PhysicsTest, ASeamlessTopLetsABodyOverALevelSeamButAStepStillStopsIt) {
    // Two lanes: a crate pushed right at 10 units/s along a floor whose top is at
    // y 0.5, towards a seamless box beside it level with it, or 0.2 higher.
    struct Lane {
        float y, stepUp;
        GameObject* crate = nullptr;
        Rigidbody2D* rb = nullptr;
    };
    Lane lanes[] = {{0.0f, 0.0f}, {100.0f, 0.2f}};
    for (Lane& l : lanes) {
        PhysicsTest::box("floor", {0.0f, l.y}, {10.0f, 1.0f}, LAYER_ENV);
        GameObject* next = PhysicsTest::box("next", {10.0f, l.y + l.stepUp}, {10.0f, 1.0f}, LAYER_ENV);
        next->getComponent<BoxCollider2D>()->setSeamlessTop(true);
        l.crate = PhysicsTest::box("crate", {2.0f, l.y + 1.0f}, {1.0f, 1.0f});
        l.rb = PhysicsTest::body(l.crate);
        l.rb->setFreezeRotation(true);  // slides, as the player does, instead of tipping over the step
    }
    for (int i = 0; i < 60; ++i) {
        for (Lane& l : lanes) l.rb->setVelocity({10.0f, l.rb->velocity().y});
        PhysicsTest::frames(1);
    }
    EXPECT_GT(lanes[0].rb->position().x, 8.0f) << "slid over the level seam at x 5";
    EXPECT_NEAR(lanes[1].rb->position().x, 4.5f, 0.05f) << "stopped by the side of the box 0.2 higher";
}
