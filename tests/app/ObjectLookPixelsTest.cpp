// The object looks a player reads at a glance, measured from a software-
// rendered 1280 × 720 frame of a small test map built as every level is: in
// each world's palette, a spike row, a blade and a laser show the hazard
// colours of docs/art.md and the goal shows the goal colour, each over a good
// share of its shape, and neither role's colour turns up on the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SoftwareWindow.h"
#include "app/DesktopStartup.h"
#include "app/LevelClassList.h"
#include "app/LevelScenes.h"
#include "app/ProgramState.h"
#include "level/LevelSetup.h"
#include "level/TutorialController.h"
#include "levelfiles/LevelFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
/// Frames of 1/60 s: the level has come in and the player stands at its start.
constexpr int FRAMES = 90;
/// How far a drawn channel may be from the palette's (0-255): flat fills are exact, this allows rounding.
constexpr int TOLERANCE = 6;

/// One unit is 10 pixels of the map; the floor's top at y = 10 units. In the
/// view at the start (80 units wide around the player at x = 10): a spike row
/// 8 × 1.6, a 3 × 3 blade, a 0.4 × 6 laser and a 2 × 2 goal.
const char* const LOOKS_MAP = R"(<map orientation="orthogonal" width="100" height="50" tilewidth="10" tileheight="10">
 <properties><property name="secondStarTime" type="float" value="20"/><property name="thirdStarTime" type="float" value="10"/></properties>
 <objectgroup name="Level">
  <object id="1" type="Ground" x="0" y="400" width="1000" height="100"/>
  <object id="2" type="PlayerStart" x="100" y="400"><point/></object>
  <object id="3" type="BottomLimit" x="0" y="480"><point/></object>
  <object id="4" name="Spikes" type="Hazard" x="180" y="384" width="80" height="16"><properties><property name="tag" value="Spike"/></properties></object>
  <object id="5" name="Blade" type="Hazard" x="300" y="340" width="30" height="30"><properties><property name="tag" value="Blade"/></properties></object>
  <object id="6" name="Laser" type="Hazard" x="380" y="330" width="4" height="60"><properties><property name="tag" value="Laser"/></properties></object>
  <object id="7" name="Goal" type="EndPoint" x="440" y="380" width="20" height="20"/>
 </objectgroup>
</map>)";

/// World-unit boxes of the objects above (left, bottom, right, top).
struct Box {
    float left, bottom, right, top;
};
constexpr Box SPIKES{18, 10, 26, 11.6f};
constexpr Box BLADE{30, 13, 33, 16};
constexpr Box LASER{38, 11, 38.4f, 17};
/// The goal's ring has a radius of at least 0.9 player heights (2.16 units) around its centre (45, 11).
constexpr Box GOAL{45 - 2.4f, 11 - 2.4f, 45 + 2.4f, 11 + 2.4f};

struct Rgb {
    int r, g, b;
};
/// docs/art.md's palette table, per world.
struct WorldColours {
    int world;
    Rgb hazard, laserCore, goal;
};
constexpr WorldColours PALETTES[] = {
    {1, {0xff, 0x9c, 0x90}, {0xff, 0xe8, 0xe4}, {0x3d, 0xd6, 0xff}},
    {2, {0xff, 0x9a, 0x86}, {0xff, 0xe8, 0xe0}, {0x59, 0xc8, 0xff}},
    {3, {0xff, 0x9c, 0x90}, {0xff, 0xe8, 0xe4}, {0x7a, 0xb8, 0xff}},
};

class ObjectLookPixelsTest : public ::testing::Test {
protected:
    /// Plays the map in world's palette and keeps the frame's pixels.
    void shoot(int world) {
        std::string whyNot;
        auto frontEnd = startSoftwareWindow(WIDTH, HEIGHT, whyNot);
        ASSERT_TRUE(frontEnd) << whyNot;
        ASSERT_TRUE(LevelSetup::loadProjectSettings());
        LevelClassList::install();
        LevelFileResult read = loadLevelFileFromString(LOOKS_MAP, "looks.tmx");
        ASSERT_TRUE(read.level) << (read.error ? read.error->text() : "");
        auto file = std::make_shared<const LevelFile>(std::move(*read.level));
        SceneManager::AddToBuildList("looks", [file, world](Scene&) { LevelScenes::build(*file, {}, world); });
        TutorialController::Enabled = false;
        SceneManager::LoadScene("looks");

        SdlFrontEnd* fe = frontEnd.get();
        fe->run(FRAMES, 1.0f / 60.0f, [&](long long n) {
            if (n != FRAMES) return;
            fe->window().device().onNextFrameEnd([&](SdlRenderDevice& d) {
                int w = 0, h = 0;
                ASSERT_TRUE(d.readPixels(pixels, w, h));
                ASSERT_EQ(w, WIDTH);
                ASSERT_EQ(h, HEIGHT);
                ASSERT_TRUE(Camera::main());
                // The view is orthographic and square to the level: two points give the mapping.
                origin = Camera::main()->worldToScreenPoint({0, 0, 0});
                const Vector3 unit = Camera::main()->worldToScreenPoint({1, 1, 0});
                scale = {unit.x - origin.x, unit.y - origin.y};
            });
        });
        DesktopStartup::end();
    }

    /// Share of the pixels inside a world box drawn in colour c.
    double share(const Box& b, Rgb c) const {
        const Vector2 lo{origin.x + b.left * scale.x, origin.y + b.bottom * scale.y};
        const Vector2 hi{origin.x + b.right * scale.x, origin.y + b.top * scale.y};
        // Screen points count y up from the bottom; the pixel rows run top down.
        const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(WIDTH - 1, static_cast<int>(hi.x));
        const int y0 = std::max(0, HEIGHT - 1 - static_cast<int>(hi.y));
        const int y1 = std::min(HEIGHT - 1, HEIGHT - 1 - static_cast<int>(lo.y));
        long long inside = 0, matching = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4];
                ++inside;
                if (std::abs(p[0] - c.r) <= TOLERANCE && std::abs(p[1] - c.g) <= TOLERANCE && std::abs(p[2] - c.b) <= TOLERANCE)
                    ++matching;
            }
        return inside > 0 ? static_cast<double>(matching) / static_cast<double>(inside) : 0.0;
    }

    /// Mean colour inside a world box.
    Rgb mean(const Box& b) const {
        const Vector2 lo{origin.x + b.left * scale.x, origin.y + b.bottom * scale.y};
        const Vector2 hi{origin.x + b.right * scale.x, origin.y + b.top * scale.y};
        const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(WIDTH - 1, static_cast<int>(hi.x));
        const int y0 = std::max(0, HEIGHT - 1 - static_cast<int>(hi.y));
        const int y1 = std::min(HEIGHT - 1, HEIGHT - 1 - static_cast<int>(lo.y));
        long long n = 0, r = 0, g = 0, bl = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4];
                ++n;
                r += p[0];
                g += p[1];
                bl += p[2];
            }
        if (n == 0) return {0, 0, 0};
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)};
    }

    std::vector<std::uint8_t> pixels;
    Vector3 origin;  ///< screen point of the world's origin (pixels, y up)
    Vector2 scale;   ///< pixels per unit
};

TEST_F(ObjectLookPixelsTest, HazardsAndTheGoalShowTheirRoleColoursInEveryWorld) {
    for (const WorldColours& w : PALETTES) {
        SCOPED_TRACE("world " + std::to_string(w.world));
        shoot(w.world);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(WIDTH) * HEIGHT * 4);
        ASSERT_GT(scale.x, 0.0f);
        // Triangles fill half their box; their outline takes a little of it (0.46 measured).
        EXPECT_GT(share(SPIKES, w.hazard), 0.35) << "spike row";
        // A toothed disc fills three quarters of its box, less its dark hub,
        // its outline and the notches between teeth (0.42 measured); a blade
        // drawn as an outline or in another colour stays far below 0.3.
        EXPECT_GT(share(BLADE, w.hazard), 0.3) << "blade";
        // The beam's core is as thick as the hazard; its glow beside it is the hazard colour.
        EXPECT_GT(share(LASER, w.laserCore), 0.5) << "laser core";
        // Beside the core the glow is the hazard colour laid over the sky at
        // part cover: warmer than the blue-black sky, red above blue.
        const Rgb glow = mean({LASER.right + 0.1f, LASER.bottom, LASER.right + 0.4f, LASER.top});
        EXPECT_GT(glow.r, glow.b) << "laser glow";
        // A ring and a diamond in the ring's square (0.36 measured).
        EXPECT_GT(share(GOAL, w.goal), 0.15) << "goal";
        // Each role keeps its colour to itself.
        EXPECT_EQ(share(GOAL, w.hazard), 0.0) << "hazard colour on the goal";
        EXPECT_EQ(share(SPIKES, w.goal), 0.0) << "goal colour on the spikes";
        EXPECT_EQ(share(BLADE, w.goal), 0.0) << "goal colour on the blade";
    }
}

}  // namespace
