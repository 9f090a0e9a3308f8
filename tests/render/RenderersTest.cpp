/*
 * Checks what sprites, lines, trails, particles, lights and overlays hand to the recording device,
 * and in what order. The drawing tests build objects, draw a frame and inspect device.calls(),
 * which holds the calls of the last frame alone; the tests that depend on time step the driver
 * first. With a half height of 5 on a 720 pixel high screen one world unit is 72 pixels, and world
 * x 0 lands on pixel 640. The expected positions below rest on these two numbers.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PolylineMesh.h"
#include "platform/render/TrailRenderer.h"
#include "RenderFixture.h"

namespace {
// Returns the renderer, not its object, so a test can change or disable it later; the object is
// reached through gameObject().
SpriteRenderer* sprite(const char* name, Color color, const char* layer, int order, Vector3 pos = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(pos);
    auto* sr = go->addComponent<SpriteRenderer>();
    sr->setColor(color);
    sr->setSortingLayerName(layer);
    sr->setSortingOrder(order);
    return sr;
}
}  // namespace

TEST_F(RenderTest, RenderersDrawByLayerThenOrderThenCreation) {
    SortingLayers::add("Back");
    SortingLayers::add("Front");
    makeCamera(0, 0, 5);
    // Colours tell the draws apart: r = expected position in the draw order / 10.
    sprite("front", {0.4f, 0, 0, 1}, "Front", -5);
    // The sprites are created out of draw order on purpose. "front" comes first here but draws
    // last, because the layer outweighs its order of -5, and an order of 100 does not lift
    // "default" above the Back layer.
    sprite("back high", {0.2f, 0, 0, 1}, "Back", 3);
    sprite("default", {0.0f, 0, 0, 1}, "Default", 100);
    sprite("back low", {0.1f, 0, 0, 1}, "Back", 1);
    // Same layer and order as "back high", so creation alone decides between the two.
    sprite("back high second", {0.3f, 0, 0, 1}, "Back", 3);
    RenderSystem::instance().drawFrame();
    ASSERT_EQ(device.calls().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(device.calls()[i].vertices[0].color.r, 0.1f * i, 1e-6f) << i;
    EXPECT_EQ(device.framesEnded(), 1);
}

TEST_F(RenderTest, DrawOrderFollowsChangesBetweenFrames) {
    makeCamera(0, 0, 5);
    SpriteRenderer* a = sprite("a", {0.1f, 0, 0, 1}, "Default", 0);
    SpriteRenderer* b = sprite("b", {0.2f, 0, 0, 1}, "Default", 1);
    auto drawnReds = [&] {
        RenderSystem::instance().drawFrame();
        std::vector<float> reds;
        // Rounding to tenths makes the colours read back compare equal to the literals in the
        // expected lists.
        for (const auto& c : device.calls()) reds.push_back(std::round(c.vertices[0].color.r * 10.0f) / 10.0f);
        return reds;
    };
    EXPECT_EQ(drawnReds(), (std::vector<float>{0.1f, 0.2f}));
    a->setSortingOrder(2);  // the kept order of the last frame is stale now
    EXPECT_EQ(drawnReds(), (std::vector<float>{0.2f, 0.1f}));
    // Created last but drawn first, so a new renderer has to be sorted in, not appended.
    sprite("c", {0.3f, 0, 0, 1}, "Default", -1);
    EXPECT_EQ(drawnReds(), (std::vector<float>{0.3f, 0.2f, 0.1f}));
    SortingLayers::add("Top");
    // b keeps order 1 and still passes a with order 2, as its new layer was added after Default.
    b->setSortingLayerName("Top");
    EXPECT_EQ(drawnReds(), (std::vector<float>{0.3f, 0.1f, 0.2f}));
    GameObject::Destroy(&a->gameObject());
    // A frame runs between Destroy and the next draw, so the test does not demand that the
    // renderer vanish at once.
    FrameLoop::instance().runFrame(1.0f / 60.0f);
    EXPECT_EQ(drawnReds(), (std::vector<float>{0.3f, 0.2f}));
}

TEST_F(RenderTest, UnknownSortingLayerWarnsOnceAndDrawsAsDefault) {
    makeCamera(0, 0, 5);
    // Capturing starts before the layer name is set, so the warning is counted whether it comes at
    // the setter or at the draw. Two sprites share the unknown name, yet one warning is expected.
    LogCapture log;
    SpriteRenderer* a = sprite("a", Color::white(), "Nowhere", 0);
    sprite("b", Color::white(), "Nowhere", 0);
    EXPECT_EQ(a->sortingLayerRank(), 0);
    RenderSystem::instance().drawFrame();
    EXPECT_EQ(log.count("Nowhere"), 1u);
}

TEST_F(RenderTest, InactiveDisabledAndOffscreenRenderersAreNotDrawn) {
    makeCamera(0, 0, 5);
    sprite("shown", Color::white(), "Default", 0);
    sprite("disabled", Color::white(), "Default", 0)->setEnabled(false);
    sprite("inactive", Color::white(), "Default", 0)->gameObject().setActive(false);
    // The view reaches 5 × 1280 / 720, about 8.9 units, to each side, so x = 500 is far outside
    // it.
    sprite("far away", Color::white(), "Default", 0, {500, 0, 0});
    RenderSystem::instance().drawFrame();
    EXPECT_EQ(device.calls().size(), 1u);
}

TEST_F(RenderTest, SpriteShapesAndImagesMakeTheirGeometry) {
    makeCamera(0, 0, 5);
    // The sorting orders 0 to 3 fix which call belongs to which sprite: 0 rectangle, 1 triangle, 2
    // circle, 3 image.
    auto* rect = sprite("rect", Color::white(), "Default", 0);
    auto* tri = sprite("tri", Color::white(), "Default", 1);
    tri->setShape(SpriteShape::Triangle);
    auto* circle = sprite("circle", Color::white(), "Default", 2);
    circle->setShape(SpriteShape::Circle);
    auto* image = sprite("image", Color::white(), "Default", 3);
    LogCapture log;
    image->setImage("/no/such/picture.png");
    rect->setSize({2, 1});
    rect->transform().setLocalScale({2, 1, 1});
    RenderSystem::instance().drawFrame();
    ASSERT_EQ(device.calls().size(), 4u);
    // Two triangles for the rectangle, one for the triangle, and more than 16 for the circle.
    EXPECT_EQ(device.calls()[0].indices.size(), 6u);
    EXPECT_EQ(device.calls()[1].indices.size(), 3u);
    EXPECT_GT(device.calls()[2].indices.size(), 3u * 16);
    // An image that cannot be loaded is still drawn with a texture; the failure shows in the log,
    // not as a missing call.
    EXPECT_NE(device.calls()[3].texture, 0u);
    EXPECT_TRUE(log.contains(LogKind::Error, "/no/such/picture.png"));
    // 2 units × scale 2 = 4 units = 288 pixels wide at 72 pixels per unit.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : device.calls()[0].vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(maxX - minX, 288.0f, 1e-2f);
}

TEST_F(RenderTest, LinePointsInLocalOrWorldSpaceWithWidthsInPixels) {
    makeCamera(0, 0, 5);  // 72 pixels per unit
    GameObject* go = GameObject::Create("Line");
    go->transform().setPosition({1, 0, 0});
    auto* line = go->addComponent<LineRenderer>();
    line->setPositions({{0, 0, 0}, {2, 0, 0}});
    line->setStartWidth(1.0f);
    line->setEndWidth(0.5f);
    line->setWidthMultiplier(0.5f);

    // The same points are read both ways: in world space x = 2 stays 2, in local space the
    // object's x = 1 is added and gives 3.
    line->setUseWorldSpace(true);
    EXPECT_EQ(line->worldPoints()[1], Vector2(2, 0));
    line->setUseWorldSpace(false);
    EXPECT_EQ(line->worldPoints()[1], Vector2(3, 0));

    RenderSystem::instance().drawFrame();
    ASSERT_EQ(device.calls().size(), 1u);
    const auto& v = device.calls()[0].vertices;
    // One segment gives two vertices for each end: 0 and 1 lie across the start, 2 and 3 across
    // the end, so their distance in y is the width there.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(std::fabs(v[0].position.y - v[1].position.y), 36.0f, 1e-2f);  // 1 × 0.5 × 72
    EXPECT_NEAR(std::fabs(v[2].position.y - v[3].position.y), 18.0f, 1e-2f);  // 0.5 × 0.5 × 72
    EXPECT_NEAR(v[0].position.x, 640.0f + 72.0f, 1e-2f);                      // starts at world x 1

    LogCapture log;
    // The line has two points. Writing to index 5 is expected to warn.
    line->setPosition(5, {0, 0, 0});
    EXPECT_TRUE(log.contains(LogKind::Warning, "out of range"));
}

TEST(PolylineMesh, TextureCoordinatesAreSplitAtEveryRepeat) {
    // u runs 0.5 → 2.75 along one segment: pieces [0.5, 1], [0, 1], [0, 0.75].
    const std::vector<PolylinePoint> pts = {{{0, 0}, 4, Color::white(), 0.5f}, {{90, 0}, 4, Color::white(), 2.75f}};
    // 90 units of length carry 2.25 repeats, so one repeat is 40 long and the cuts fall at x = 20
    // and x = 60. At a cut one piece ends with u = 1 and the next starts at the same place with u
    // = 0.
    const auto pieces = splitAtTileBoundaries(pts);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[0].front().u, 0.5f, 1e-5f);
    EXPECT_NEAR(pieces[0].back().u, 1.0f, 1e-5f);
    EXPECT_NEAR(pieces[1].front().u, 0.0f, 1e-5f);
    EXPECT_NEAR(pieces[2].back().u, 0.75f, 1e-5f);
    EXPECT_NEAR(pieces[1].front().position.x, 20.0f, 1e-3f);  // u = 1 is 0.5 / 2.25 of the way
    for (const auto& piece : pieces)
        for (const auto& p : piece) {
            // Within a piece u stays in 0 to 1; the small tolerance allows for rounding in the
            // interpolation.
            EXPECT_GE(p.u, -1e-5f);
            EXPECT_LE(p.u, 1.0f + 1e-5f);
        }
}

TEST_F(RenderTest, TrailForgetsPointsOlderThanItsTimeAndClears) {
    makeCamera(0, 0, 5);
    GameObject* go = GameObject::Create("Runner");
    auto* trail = go->addComponent<TrailRenderer>();
    trail->setTime(0.5f);
    trail->setMinVertexDistance(0.1f);
    for (int i = 0; i < 30; ++i) {  // 0.5 s at 60 fps, one unit per frame
        go->transform().setPosition({static_cast<float>(i), 0, 0});
        driver.step();
    }
    const int full = trail->positionCount();
    // 30 steps of 1/60 s just fill the 0.5 s, so a point at either edge of the time span may or
    // may not count. The range leaves room for that.
    EXPECT_GE(full, 28);
    EXPECT_LE(full, 31);
    // 40 steps are about 0.67 s, longer than the trail's 0.5 s. One point may remain.
    driver.run(40);  // standing still: every point ages out, nothing new is added
    EXPECT_LE(trail->positionCount(), 1);
    // The jump from x = 29 to 40 is well over the minimum distance of 0.1, so the trail starts
    // again after it had aged out.
    go->transform().setPosition({40, 0, 0});
    driver.step();
    EXPECT_GE(trail->positionCount(), 1);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTest, ParticleBurstsThenSwitchesItsObjectOffWhenDone) {
    GameObject* go = GameObject::Create("Puff");
    // The object is inactive while the system is set up. Were it active, play on awake could start
    // before the bursts and rates below are in place.
    go->setActive(false);
    auto* ps = go->addComponent<ParticleSystem>();
    ps->duration = 0.2f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.0f, 12}, {0.1f, 5}};
    ps->stopAction = ParticleStopAction::Disable;
    go->setActive(true);  // play on awake
    driver.step();
    EXPECT_EQ(ps->particleCount(), 12);
    // This passes the burst at 0.1 s: 12 + 5 = 17. The first 12 live for 0.5 s and are still
    // there.
    driver.runFor(0.1f);
    EXPECT_EQ(ps->particleCount(), 17);
    EXPECT_TRUE(go->activeSelf());
    // The last particles are born at about 0.1 s and gone by about 0.6 s, and the duration of 0.2
    // s is over too, so the stop action has switched the object off by now.
    driver.runFor(1.0f);
    EXPECT_FALSE(go->activeSelf());
    go->setActive(true);  // a pooled object played again bursts again
    driver.step();
    // 12 again, not 17 or more: the clock restarts at the first burst and nothing is left from the
    // earlier play.
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(RenderTest, ParticlesEmittedOverDistanceFollowTheMovement) {
    GameObject* go = GameObject::Create("Smoke");
    auto* ps = go->addComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 0.0f;
    ps->rateOverDistance = 2.0f;  // per unit
    ps->startLifetime = 10.0f;
    // Distance is the one source of particles here, so a step without movement must emit none.
    driver.step();
    EXPECT_EQ(ps->particleCount(), 0);
    for (int i = 1; i <= 10; ++i) {
        go->transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
        driver.step();
    }
    // Each step moves 0.5 units and so earns one particle. The lifetime of 10 s keeps them all
    // alive for the count.
    EXPECT_EQ(ps->particleCount(), 10);  // 5 units × 2
}

TEST_F(RenderTest, StaticLightStaysWhereItWasBuiltUntilRebuilt) {
    makeCamera(0, 0, 5);
    GameObject* go = GameObject::Create("Lamp");
    auto* light = go->addComponent<Light2D>();
    light->kind = LightKind::Static;
    driver.step();  // start builds it
    // Moving the object after the build must not move the light. Vertex 0 lies at the light's
    // centre, so it shows where the light was built: still pixel 640.
    go->transform().setPosition({2, 0, 0});
    RenderSystem::instance().drawFrame();
    ASSERT_EQ(device.calls().size(), 1u);
    EXPECT_EQ(device.calls()[0].blend, BlendMode::Additive);
    EXPECT_NEAR(device.calls()[0].vertices[0].position.x, 640.0f, 1e-3f);
    // The rebuild takes up the current position, 2 units or 144 pixels to the right.
    light->rebuild();
    RenderSystem::instance().drawFrame();
    EXPECT_NEAR(device.calls()[0].vertices[0].position.x, 640.0f + 144.0f, 1e-3f);
    // As a dynamic light it follows the object at the next draw without a call to rebuild().
    light->kind = LightKind::Dynamic;
    go->transform().setPosition({-1, 0, 0});
    RenderSystem::instance().drawFrame();
    EXPECT_NEAR(device.calls()[0].vertices[0].position.x, 640.0f - 72.0f, 1e-3f);
    light->setEnabled(false);  // switched off
    RenderSystem::instance().drawFrame();
    EXPECT_TRUE(device.calls().empty());
}

TEST_F(RenderTest, OverlaysDrawAfterTheWorldInTheirOrder) {
    makeCamera(0, 0, 5);
    sprite("world", Color::white(), "Default", 0);
    std::vector<int> order;
    // Registered first but with the higher order 5, so the expected 1, 2 shows that the order
    // number decides, not the registration. The returned id is what removeOverlay() takes.
    const int late = RenderSystem::instance().addOverlay([&](RenderDevice&) { order.push_back(2); }, 5);
    RenderSystem::instance().addOverlay([&](RenderDevice& d) {
        order.push_back(1);
        EXPECT_EQ(device.calls().size(), 1u);  // the world is already drawn
    }, 1);
    RenderSystem::instance().drawFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    RenderSystem::instance().removeOverlay(late);
    order.clear();
    RenderSystem::instance().drawFrame();
    EXPECT_EQ(order, (std::vector<int>{1}));
}
