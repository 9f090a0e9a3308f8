// What a player sees of the level's objects, from real pixels of the software
// renderer: spikes are rows of teeth (not boxes), blades are round (a long one
// a toothed bar), the goal is a ring; and the death shake moves only the drawn
// picture, never the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "level/DeathShake.h"
#include "level/LevelLook.h"
#include "level/LevelPalette.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
/// World units shown top to bottom: 24 pixels per unit.
constexpr float VIEW_HALF_HEIGHT = 5.0f;
constexpr float PIXELS_PER_UNIT = HEIGHT / (2.0f * VIEW_HALF_HEIGHT);

class LevelLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState::Reset();
        ASSERT_TRUE(LevelSetup::loadProjectSettings());
        LevelPalette::SetWorld(1);
        device = SdlRenderDevice::createOffscreen(WIDTH, HEIGHT);
        ASSERT_TRUE(device);
        RenderSystem::instance().setDevice(device.get());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = cam->addComponent<Camera>();
        camera->setOrthographicSize(VIEW_HALF_HEIGHT);
        camera->setPixelSize(WIDTH, HEIGHT);
        camera->setBackgroundColor(Color::black());
    }
    void TearDown() override {
        RenderSystem::instance().reset();
        ProgramState::Reset();
    }

    void render() {
        RenderSystem::instance().drawFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(device->readPixels(pixels, w, h));
        ASSERT_EQ(w, WIDTH);
    }
    /// Whether the pixel at world point p has colour c (within rounding).
    bool hasColor(Vector2 p, Color c) const {
        const int x = static_cast<int>(std::floor(WIDTH * 0.5f + p.x * PIXELS_PER_UNIT));
        const int y = static_cast<int>(std::floor(HEIGHT * 0.5f - p.y * PIXELS_PER_UNIT));
        const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4;
        auto near = [](std::uint8_t v, float f) { return std::abs(static_cast<int>(v) - std::lround(f * 255.0f)) <= 2; };
        return near(pixels[i], c.r) && near(pixels[i + 1], c.g) && near(pixels[i + 2], c.b);
    }

    std::unique_ptr<SdlRenderDevice> device;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(LevelLookTest, SpikesAreARowOfTeethThatLeaveTheBoxTopCornersEmpty) {
    // 8 × 1 units: teeth as wide as 1.6 heights, so 5 teeth of 1.6 units.
    LevelSetup::addHazard("Spikes", "Spike", {-4.0f, -0.5f}, {4.0f, 0.5f});
    render();
    const Color hazard = LevelPalette::Current().hazard;
    const float tooth = 8.0f / 5.0f;
    for (int i = 0; i < 5; ++i) {
        const float mid = -4.0f + tooth * (static_cast<float>(i) + 0.5f);
        const float gap = -4.0f + tooth * static_cast<float>(i);  // where two teeth meet
        EXPECT_TRUE(hasColor({mid, -0.4f}, hazard)) << "base of tooth " << i;
        EXPECT_TRUE(hasColor({mid, 0.35f}, hazard)) << "near the tip of tooth " << i;
        EXPECT_FALSE(hasColor({gap + 0.1f, 0.4f}, hazard)) << "between teeth " << i << " at the top";
    }
    EXPECT_FALSE(hasColor({-3.95f, 0.45f}, hazard)) << "top left corner of the box";
    EXPECT_FALSE(hasColor({3.95f, 0.45f}, hazard)) << "top right corner of the box";
}

TEST_F(LevelLookTest, SpikesPointAwayFromTheCeilingOrWallTheyHangOn) {
    struct Case {
        const char* where;
        Vector2 solidMin, solidMax;  ///< the box the spikes are fixed to
        Vector2 spikeMin, spikeMax;
        Vector2 base, tip, emptyCorner;  ///< inside a tooth near its base and tip; a corner beside a tip
    };
    const Case cases[] = {
        {"under a ceiling", {-4, 1}, {4, 2}, {-4, 0}, {4, 1}, {-3.2f, 0.9f}, {-3.2f, 0.15f}, {-3.95f, 0.05f}},
        {"on a wall's right side", {-2, -4}, {-1, 4}, {-1, -4}, {0, 4}, {-0.9f, -3.2f}, {-0.15f, -3.2f},
         {-0.05f, -3.95f}},
        {"on a floor", {-4, -2}, {4, -1}, {-4, -1}, {4, 0}, {-3.2f, -0.9f}, {-3.2f, -0.15f}, {-3.95f, -0.05f}},
    };
    const Color hazard = LevelPalette::Current().hazard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ProgramState::Reset();
        SetUp();
        LevelSetup::addGround("Solid", c.solidMin, c.solidMax);
        LevelSetup::addHazard("Spikes", "Spike", c.spikeMin, c.spikeMax);
        LevelLook::orientSpikes();
        render();
        EXPECT_TRUE(hasColor(c.base, hazard));
        EXPECT_TRUE(hasColor(c.tip, hazard));
        EXPECT_FALSE(hasColor(c.emptyCorner, hazard));
    }
}

TEST_F(LevelLookTest, EachHazardAndTheGoalHaveTheirOwnShape) {
    struct Case {
        const char* what;
        Vector2 centre;
        std::vector<Vector2> filled;  ///< offsets from the centre drawn in the colour
        std::vector<Vector2> empty;   ///< offsets that are not
    };
    const LevelPalette& p = LevelPalette::Current();
    // A 3 × 3 blade: round, with a dark hub, so its box corners stay empty.
    LevelSetup::addHazard("Blade", "Blade", {-4.5f, 0.5f}, {-1.5f, 3.5f});
    // A 0.4 × 6 laser: a bright core along its length.
    GameObject* laser = LevelSetup::addHazard("Laser", "Laser", {0.8f, -3.0f}, {1.2f, 3.0f});
    // A 2 × 2 goal: a ring around a diamond, empty between them.
    LevelSetup::addEndPoint({3.5f, 0.0f}, {2.0f, 2.0f});
    render();
    EXPECT_TRUE(hasColor({-3.0f + 0.7f, 2.0f}, p.hazard)) << "blade body right of the hub";
    EXPECT_TRUE(hasColor({-3.0f, 2.0f - 0.7f}, p.hazard)) << "blade body under the hub";
    EXPECT_FALSE(hasColor({-3.0f, 2.0f}, p.hazard)) << "blade hub";
    EXPECT_FALSE(hasColor({-4.4f, 3.4f}, p.hazard)) << "blade box corner";
    EXPECT_TRUE(hasColor({1.0f, 2.5f}, p.hazardCore)) << "laser core";
    EXPECT_TRUE(hasColor({1.0f, -2.5f}, p.hazardCore)) << "laser core";
    EXPECT_FALSE(hasColor({1.0f + 0.35f, 0.0f}, p.hazardCore)) << "beside the core is glow, not core";
    ASSERT_NE(laser, nullptr);
    // The ring's rest radius: the box's half side, or 0.9 player heights when that is more.
    // At game time 0 the pulse is at rest and the diamond stands on a corner.
    const float r = std::max(1.0f, 0.9f * LevelSetup::playerSize().y);
    EXPECT_TRUE(hasColor({3.5f, -0.9f * r}, p.goal)) << "goal ring below the centre";
    EXPECT_TRUE(hasColor({3.5f, 0.0f}, p.goal)) << "goal diamond";
    EXPECT_FALSE(hasColor({3.5f + 0.65f * r, 0.0f}, p.goal)) << "between the diamond and the ring";
}

TEST_F(LevelLookTest, ALongBladeIsAToothedBarThatTurnsWithItsObject) {
    struct Case {
        const char* what;
        float turn;        ///< degrees, anticlockwise
        Vector2 along;     ///< unit vector along the drawn bar
    };
    const Case cases[] = {{"lying", 0.0f, {1.0f, 0.0f}}, {"turned a quarter", 90.0f, {0.0f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramState::Reset();
        SetUp();
        const LevelPalette& p = LevelPalette::Current();
        // A 6 × 1 blade box: a disc across it would reach 3 units on every side.
        GameObject* blade = GameObject::Create("Blade Bar");
        blade->transform().setRotationZ(c.turn);
        LevelLook::dressHazard(*blade, "Blade", {6.0f, 1.0f});
        render();
        const Vector2 across{-c.along.y, c.along.x};
        EXPECT_TRUE(hasColor(c.along * 2.5f, p.hazard)) << "the bar's core near one end";
        EXPECT_TRUE(hasColor(c.along * -2.5f, p.hazard)) << "the bar's core near the other end";
        EXPECT_FALSE(hasColor({0.0f, 0.0f}, p.hazard)) << "a dark hub at its pivot";
        EXPECT_FALSE(hasColor(across * 1.5f, p.hazard)) << "nothing beyond the box, where a disc would be";
        EXPECT_FALSE(hasColor(across * -1.5f, p.hazard)) << "nothing beyond the box, where a disc would be";
        // Teeth along both long edges: hazard at some points of the edge band, not at others.
        int toothHits = 0, gaps = 0;
        for (int i = -20; i <= 20; ++i) {
            const Vector2 edge = c.along * (0.12f * static_cast<float>(i)) + across * 0.42f;
            (hasColor(edge, p.hazard) ? toothHits : gaps)++;
        }
        EXPECT_GT(toothHits, 5) << "teeth along the edge";
        EXPECT_GT(gaps, 5) << "gaps between the teeth";
    }
}

TEST_F(LevelLookTest, DeathShakeMovesOnlyThePictureAndStopsWithinAFifthOfASecond) {
    GameObject* sky = LevelLook::addBackdrop();
    auto* shake = sky->getComponent<DeathShake>();
    ASSERT_NE(shake, nullptr);
    shake->playerHeight = 2.4f;
    const Vector3 cameraAt = camera->transform().position();
    FrameLoop::instance().runFrames(3);
    EXPECT_EQ(camera->drawOffset(), Vector2{}) << "no shake while the player lives";

    PlayerController::IsDead = true;
    float largest = 0.0f;
    int shakingFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        FrameLoop::instance().runFrames(1);
        const float off = camera->drawOffset().magnitude();
        largest = std::max(largest, off);
        if (off > 0.0f) ++shakingFrames;
        EXPECT_EQ(camera->transform().position(), cameraAt) << "the camera itself never moves";
    }
    EXPECT_GT(largest, 0.2f) << "a shake a player can see: more than 0.2 units (2 px at 720p)";
    EXPECT_LE(shakingFrames, 12) << "under 0.2 s at 60 frames a second";
    EXPECT_EQ(camera->drawOffset(), Vector2{});
}

}  // namespace
