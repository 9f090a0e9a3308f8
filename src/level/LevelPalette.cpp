#include "level/LevelPalette.h"

#include "platform/core/Log.h"
#include "platform/render/ColorContrast.h"

namespace {
using ColorContrast::fromHex;

/// Alpha of the landing puff: a soft haze, never mistaken for a solid thing.
constexpr float PUFF_ALPHA = 0.7f;

LevelPalette make(int world, std::uint32_t skyTop, std::uint32_t skyBottom, std::uint32_t ground,
                  std::uint32_t edge, std::uint32_t platform, std::uint32_t hazard, std::uint32_t hazardCore,
                  std::uint32_t goal) {
    LevelPalette p;
    p.world = world;
    p.skyTop = fromHex(skyTop);
    p.skyBottom = fromHex(skyBottom);
    p.ground = fromHex(ground);
    p.groundEdge = fromHex(edge);
    p.platform = fromHex(platform);
    p.player = fromHex(0xffc83d);
    p.eyeWhite = fromHex(0xfffaf0);
    p.pupil = fromHex(0x1a1410);
    p.hazard = fromHex(hazard);
    p.hazardCore = fromHex(hazardCore);
    p.outline = fromHex(skyTop);
    p.goal = fromHex(goal);
    p.puff = fromHex(0xdfe4f2);
    p.puff.a = PUFF_ALPHA;
    p.spark = fromHex(0xfff1b8);
    return p;
}

// Measured contrast ratios of these colours are in docs/art.md; the level
// palette test holds them to the rules.
const LevelPalette WORLDS[3] = {
    //    sky top   sky bottom ground    edge      platform  hazard    laser core goal
    make(1, 0x0b0f21, 0x101630, 0x343f6e, 0x5a6ca8, 0x264461, 0xff9c90, 0xffe8e4, 0x3dd6ff),
    make(2, 0x180d0a, 0x20160c, 0x563c2e, 0x8a6650, 0x444426, 0xff9a86, 0xffe8e0, 0x59c8ff),
    make(3, 0x0e0a2d, 0x17113c, 0x453779, 0x6a58b0, 0x264461, 0xff9c90, 0xffe8e4, 0x7ab8ff),
};

int& currentWorld() {
    static int world = 1;
    return world;
}
}  // namespace

const LevelPalette& LevelPalette::ForWorld(int world) {
    if (world < 1 || world > 3) {
        Log::warningf("LevelPalette: there is no world {}; using world 1's colours", world);
        return WORLDS[0];
    }
    return WORLDS[world - 1];
}

const LevelPalette& LevelPalette::Current() { return WORLDS[currentWorld() - 1]; }

void LevelPalette::SetWorld(int world) { currentWorld() = (world >= 1 && world <= 3) ? world : ForWorld(world).world; }
