// One fixed step of a level-sized world: 300 static boxes (a floor and rows of
// ledges), 15 kinematic platforms moved by their transforms, 15 dynamic crates
// and 20 downward ray casts. BM_PhysicsStep_Layer runs it through our physics
// layer (transform sync, step, pose write-back, contact callbacks, ray casts);
// BM_PhysicsStep_Box2D runs the same world on bare Box2D (kinematic velocities
// set by hand, step, poses read back, contact begin/end counted by a listener,
// closest-hit ray casts). Compare the two: the layer's own cost is the gap.
//
// Both run the same fixed number of steps after the same warm-up: the world is
// not steady (crates ride, slide off and come to rest), so a step costs a fifth
// to a third fewer instructions after a thousand steps than after a hundred, and
// two runs left to choose their own step counts measured different stretches of
// the world's history (their ratio swung between 1.06 and 1.50 on a busy machine).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int FLOOR_TILES = 100;
constexpr int LEDGES = 200;
constexpr int PLATFORMS = 15;
constexpr int CRATES = 15;
constexpr int RAYS = 20;
constexpr int WARM_UP_STEPS = 120;
/// Steps measured per run, the same in both: about 2,000 steps (33 s of play) take 50 ms.
constexpr int MEASURED_STEPS = 2000;

struct Layout {
    struct Box { float x, y, w, h; };
    std::vector<Box> statics, platforms, crates;
    std::vector<b2Vec2> rayOrigins;
};

/// The same world for both runs.
Layout makeLayout() {
    Layout l;
    for (int i = 0; i < FLOOR_TILES; ++i) l.statics.push_back({i * 1.0f, 0.0f, 1.0f, 1.0f});
    for (int i = 0; i < LEDGES; ++i) l.statics.push_back({(i % 50) * 2.0f, 6.0f + (i / 50) * 5.0f, 1.5f, 0.5f});
    for (int i = 0; i < PLATFORMS; ++i) l.platforms.push_back({3.0f + i * 6.5f, 3.0f, 3.0f, 0.5f});
    for (int i = 0; i < CRATES; ++i) l.crates.push_back({3.0f + i * 6.5f, 4.5f, 1.0f, 1.0f});
    for (int i = 0; i < RAYS; ++i) l.rayOrigins.push_back({2.5f + i * 4.9f, 30.0f});
    return l;
}

/// Where platform i should be at step n (a slow sway).
float platformX(const Layout& l, int i, int n) {
    return l.platforms[i].x + std::sin(static_cast<float>(n) * STEP * 2.0f + static_cast<float>(i)) * 1.5f;
}

int gSink = 0;

class ContactCounter : public Component {
public:
    void onCollisionEnter2D(const Collision2D& c) override { gSink += static_cast<int>(c.contacts.size()); }
    void onCollisionStay2D(const Collision2D& c) override { gSink += static_cast<int>(c.contacts.size()); }
    void onCollisionExit2D(const Collision2D&) override { ++gSink; }
};

void BM_PhysicsStep_Layer(benchmark::State& state) {
    FrameLoop::instance().resetForTests();
    Physics2D::ApplySettings(PhysicsSettings::Defaults());
    Layout l = makeLayout();
    // Each object joins the world whole, its body before its box, as the bare
    // run makes them: a box that joins at the default size and is resized (or
    // that moves from a static body of its own to its body) leaves Box2D's tree
    // in another shape, whose ray casts cost 15 % more: no cost of a step.
    auto make = [](const Layout::Box& b, const RigidbodyType2D* body) {
        GameObject* go = GameObject::Create("box");
        go->setActive(false);
        go->transform().setPosition({b.x, b.y, 0.0f});
        if (body) go->addComponent<Rigidbody2D>()->setBodyType(*body);
        go->addComponent<BoxCollider2D>()->setSize({b.w, b.h});
        go->setActive(true);
        return go;
    };
    for (const auto& b : l.statics) make(b, nullptr);
    const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic, dynamic = RigidbodyType2D::Dynamic;
    std::vector<Transform*> platforms;
    for (const auto& b : l.platforms) {
        GameObject* go = make(b, &kinematic);
        go->addComponent<ContactCounter>();
        platforms.push_back(&go->transform());
    }
    for (const auto& b : l.crates) make(b, &dynamic)->addComponent<ContactCounter>();
    int n = 0;
    auto oneStep = [&] {
        ++n;
        for (int i = 0; i < PLATFORMS; ++i) {
            Vector3 p = platforms[i]->position();
            platforms[i]->setPosition({platformX(l, i, n), p.y, p.z});
        }
        Physics2D::Simulate(STEP);
        for (const b2Vec2& o : l.rayOrigins) {
            RaycastHit2D hit = Physics2D::Raycast({o.x, o.y}, Vector2::down(), 40.0f);
            if (hit) gSink += static_cast<int>(hit.distance);
        }
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) oneStep();
    for (auto _ : state) oneStep();
    benchmark::DoNotOptimize(gSink);
    FrameLoop::instance().resetForTests();
}
BENCHMARK(BM_PhysicsStep_Layer)->Iterations(MEASURED_STEPS);

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++gSink; }
    void EndContact(b2Contact*) override { ++gSink; }
};

class ClosestHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (f->IsSensor()) return -1.0f;
        hit = f;
        best = fraction;
        return fraction;
    }
    b2Fixture* hit = nullptr;
    float best = 1.0f;
};

void BM_PhysicsStep_Box2D(benchmark::State& state) {
    Layout l = makeLayout();
    b2World world(b2Vec2(0.0f, -9.81f));
    CountingListener listener;
    world.SetContactListener(&listener);
    auto make = [&](const Layout::Box& b, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(b.x, b.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(b.w * 0.5f, b.h * 0.5f);
        body->CreateFixture(&shape, 1.0f)->SetFriction(0.4f);
        return body;
    };
    for (const auto& b : l.statics) make(b, b2_staticBody);
    std::vector<b2Body*> platforms, crates;
    for (const auto& b : l.platforms) platforms.push_back(make(b, b2_kinematicBody));
    for (const auto& b : l.crates) crates.push_back(make(b, b2_dynamicBody));
    int n = 0;
    auto oneStep = [&] {
        ++n;
        for (int i = 0; i < PLATFORMS; ++i) {
            b2Vec2 target(platformX(l, i, n), platforms[i]->GetPosition().y);
            platforms[i]->SetLinearVelocity((1.0f / STEP) * (target - platforms[i]->GetPosition()));
        }
        world.Step(STEP, 8, 3);
        for (b2Body* b : platforms) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        for (b2Body* b : crates) gSink += static_cast<int>(b->GetPosition().x + b->GetAngle());
        for (const b2Vec2& o : l.rayOrigins) {
            ClosestHit cb;
            world.RayCast(&cb, o, o + b2Vec2(0.0f, -40.0f));
            if (cb.hit) gSink += static_cast<int>(cb.best * 40.0f);
        }
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) oneStep();
    for (auto _ : state) oneStep();
    benchmark::DoNotOptimize(gSink);
}
BENCHMARK(BM_PhysicsStep_Box2D)->Iterations(MEASURED_STEPS);

}  // namespace
