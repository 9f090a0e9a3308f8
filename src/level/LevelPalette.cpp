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
    make(1, 0x070914, 0x0c1024, 0x2a3358, 0x4a5a8c, 0x34406e, 0xff8fb0, 0xffe3ec, 0x3dd6ff),
    make(2, 0x0e0806, 0x181009, 0x4a3428, 0x7a5a48, 0x5a4032, 0xff9a86, 0xffe6df, 0x59c8ff),
    make(3, 0x08061a, 0x0f0b28, 0x352a5c, 0x594a8e, 0x42356e, 0xff8cf4, 0xffe3fc, 0x7ab8ff),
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
