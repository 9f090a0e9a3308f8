// The player as a player sees it: level 1-1 rendered by the software renderer
// in a 1280 × 720 window, the player found by its warm yellow body around the
// point where the camera puts it, and its height measured in pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "SoftwareWindow.h"
#include "app/DesktopStartup.h"
#include "app/LevelLaunch.h"
#include "app/ProgramState.h"
#include "level/PlayerController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
/// Frames of 1/60 s: the level has come in and the player stands at its start.
constexpr int FRAMES = 90;
/// Half the side of the square searched around the player's centre, pixels (the body is about 22).
constexpr int SEARCH = 40;

/// The player's body colour, whether drawn as #ffc83d or as (1.0, 0.85, 0.25): red near full,
/// green between the two, little blue. Ground, sky, hazards, the goal and the faint trail are not.
bool warmYellow(const std::uint8_t* p) {
    return p[0] >= 225 && p[1] >= 175 && p[1] <= 235 && p[2] <= 110;
}

TEST(PlayerOnScreenTest, ThePlayerIsAtLeast20PixelsTallAt720p) {
    std::string whyNot;
    auto frontEnd = startSoftwareWindow(WIDTH, HEIGHT, whyNot);
    ASSERT_TRUE(frontEnd) << whyNot;
    std::string error;
    ASSERT_TRUE(LevelLaunch::openLevel("1-1", error)) << error;

    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    Vector3 centre;
    SdlFrontEnd* fe = frontEnd.get();
    fe->run(FRAMES, 1.0f / 60.0f, [&](long long n) {
        if (n != FRAMES) return;
        fe->window().device().onNextFrameEnd([&](SdlRenderDevice& d) {
            ASSERT_TRUE(d.readPixels(px, w, h));
            ASSERT_TRUE(PlayerController::Instance && Camera::main());
            centre = Camera::main()->worldToScreenPoint(PlayerController::Instance->transform().position());
        });
    });
    DesktopStartup::end();
    ASSERT_EQ(w, WIDTH);
    ASSERT_EQ(h, HEIGHT);

    // Screen points count y up from the bottom; the pixel rows run top down.
    const int cx = static_cast<int>(centre.x);
    const int cy = HEIGHT - 1 - static_cast<int>(centre.y);
    int top = HEIGHT, bottom = -1, left = WIDTH, right = -1;
    for (int y = std::max(0, cy - SEARCH); y <= std::min(HEIGHT - 1, cy + SEARCH); ++y)
        for (int x = std::max(0, cx - SEARCH); x <= std::min(WIDTH - 1, cx + SEARCH); ++x)
            if (warmYellow(&px[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4])) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "no player-coloured pixels around (" << cx << ", " << cy << ")";
    const int tall = bottom - top + 1;
    const int wide = right - left + 1;
    // 2.4 units of an 80-unit view in 720 rows: 21.6 pixels.
    EXPECT_GE(tall, 20) << "the player is " << tall << " px tall";
    EXPECT_LE(tall, 2 * SEARCH) << "more than the player is that colour";
    EXPECT_NEAR(wide, tall, 3) << "a square";
    ProgramState::Reset();
}

}  // namespace
