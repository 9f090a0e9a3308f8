// The readability rules of the level's colours, checked on the palette every
// level object is dressed from: hazards, the player and the goal stand out from
// the sky and the ground by luminance (4.5:1), the ground sits about 2:1 above
// the sky, and the goal keeps apart from the player and the hazards under each
// simulated colour-vision deficiency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/LevelPalette.h"
#include "platform/render/ColorContrast.h"

namespace {

using Role = Color LevelPalette::*;

struct Pair {
    const char* name;
    Role a;
    Role b;
    float atLeast;
    float atMost;
};

// WCAG's level for body text: 4.5:1. Ground against sky: about 2:1, enough to
// see the shapes of the level, little enough to keep hazards far above it.
const Pair PAIRS[] = {
    {"hazard on ground", &LevelPalette::hazard, &LevelPalette::ground, 4.5f, 21.0f},
    {"hazard on platform", &LevelPalette::hazard, &LevelPalette::platform, 4.5f, 21.0f},
    {"hazard on top sky", &LevelPalette::hazard, &LevelPalette::skyTop, 4.5f, 21.0f},
    {"hazard on bottom sky", &LevelPalette::hazard, &LevelPalette::skyBottom, 4.5f, 21.0f},
    {"hazard in its outline", &LevelPalette::hazard, &LevelPalette::outline, 4.5f, 21.0f},
    {"laser core on ground", &LevelPalette::hazardCore, &LevelPalette::ground, 4.5f, 21.0f},
    {"laser core on sky", &LevelPalette::hazardCore, &LevelPalette::skyBottom, 4.5f, 21.0f},
    {"player on ground", &LevelPalette::player, &LevelPalette::ground, 4.5f, 21.0f},
    {"player on top sky", &LevelPalette::player, &LevelPalette::skyTop, 4.5f, 21.0f},
    {"player on bottom sky", &LevelPalette::player, &LevelPalette::skyBottom, 4.5f, 21.0f},
    {"goal on ground", &LevelPalette::goal, &LevelPalette::ground, 4.5f, 21.0f},
    {"goal on top sky", &LevelPalette::goal, &LevelPalette::skyTop, 4.5f, 21.0f},
    {"goal on bottom sky", &LevelPalette::goal, &LevelPalette::skyBottom, 4.5f, 21.0f},
    {"pupil in its eye", &LevelPalette::pupil, &LevelPalette::eyeWhite, 4.5f, 21.0f},
    {"ground on top sky", &LevelPalette::ground, &LevelPalette::skyTop, 1.7f, 2.6f},
    {"ground on bottom sky", &LevelPalette::ground, &LevelPalette::skyBottom, 1.7f, 2.6f},
    {"platform on bottom sky", &LevelPalette::platform, &LevelPalette::skyBottom, 1.7f, 2.6f},
    {"edge on its ground", &LevelPalette::groundEdge, &LevelPalette::ground, 1.5f, 21.0f},
    // The gradient lightens downwards, by at most about a third.
    {"bottom sky on top sky", &LevelPalette::skyBottom, &LevelPalette::skyTop, 1.02f, 1.35f},
};

// Colour-vision deficiencies at full severity (Machado, Oliveira and Fernandes 2009), on sRGB.
struct Vision {
    const char* name;
    float m[9];
};
const Vision VISIONS[] = {
    {"protanopia", {0.152f, 1.053f, -0.205f, 0.115f, 0.786f, 0.099f, -0.004f, -0.048f, 1.052f}},
    {"deuteranopia", {0.367f, 0.861f, -0.228f, 0.280f, 0.673f, 0.047f, -0.012f, 0.043f, 0.969f}},
    {"tritanopia", {1.256f, -0.077f, -0.179f, -0.078f, 0.931f, 0.148f, 0.005f, 0.691f, 0.304f}},
};

/// Largest difference of one channel: how far apart two colours look in hue and value.
float channelDistance(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

TEST(LevelPalette, EveryWorldMeetsTheContrastRules) {
    for (int world = 1; world <= 3; ++world) {
        const LevelPalette& p = LevelPalette::ForWorld(world);
        EXPECT_EQ(p.world, world);
        for (const Pair& pair : PAIRS) {
            const float ratio = ColorContrast::contrastRatio(p.*pair.a, p.*pair.b);
            EXPECT_GE(ratio, pair.atLeast) << "world " << world << ": " << pair.name;
            EXPECT_LE(ratio, pair.atMost) << "world " << world << ": " << pair.name;
        }
    }
}

TEST(LevelPalette, GoalStaysApartFromPlayerAndHazardsForEveryColourVision) {
    // Half the range of a channel: the yellow player, the blue goal and the pink hazards
    // stay different colours, not just different shades.
    constexpr float APART = 0.4f;
    // Protanopes see red darker: hazards must still stand out from the ground.
    constexpr float HAZARD_ON_GROUND_SIMULATED = 3.4f;
    for (int world = 1; world <= 3; ++world) {
        const LevelPalette& p = LevelPalette::ForWorld(world);
        for (const Vision& v : VISIONS) {
            const Color goal = ColorContrast::transformed(p.goal, v.m);
            const Color player = ColorContrast::transformed(p.player, v.m);
            const Color hazard = ColorContrast::transformed(p.hazard, v.m);
            const Color ground = ColorContrast::transformed(p.ground, v.m);
            EXPECT_GE(channelDistance(goal, player), APART) << "world " << world << ", " << v.name;
            EXPECT_GE(channelDistance(goal, hazard), APART) << "world " << world << ", " << v.name;
            EXPECT_GE(ColorContrast::contrastRatio(hazard, ground), HAZARD_ON_GROUND_SIMULATED)
                << "world " << world << ", " << v.name;
        }
    }
}

TEST(LevelPalette, ThePlayerIsTheSameColourInEveryWorld) {
    // Found on screen by this colour; it never changes with the world.
    for (int world = 1; world <= 3; ++world)
        EXPECT_EQ(LevelPalette::ForWorld(world).player, ColorContrast::fromHex(0xffc83d)) << "world " << world;
}

}  // namespace
