/*
 * Checks the orthographic size for several screen heights against sizes worked out by hand. Every
 * case fills a new PerfectPixel with a reference size, pixels per unit and overrides, asks it for
 * the size at one screen height and compares with float tolerance, naming the case on failure.
 */
#include <gtest/gtest.h>

#include "camera/PerfectPixel.h"

TEST(PerfectPixel, OrthographicSizeIsAWholeFractionOfTheScreen) {
    struct Case { const char* label; int refSize; float ppu; std::vector<PerfectPixel::PerfectOverride> overrides; int screen; float size; };
    const Case cases[] = {
        // r = 54, h = 108, z = 2 → 54.
        {"1080/10 on 2160", 1080, 10.0f, {}, 2160, 54.0f},
        // h = 54, z = 1.
        {"1080/10 on 1080", 1080, 10.0f, {}, 1080, 54.0f},
        // h = 36, h / r = 0.67 → z = max(1, 1).
        {"small screen keeps z = 1", 1080, 10.0f, {}, 720, 36.0f},
        // h = 135, h / r = 2.5 → the even 2: 67.5.
        {"exact half rounds to even", 1080, 10.0f, {}, 2700, 67.5f},
        // Override for 2160: p = 20 → h = 54, z = 1.
        {"override matches the screen height", 1080, 10.0f, {{1440, 5.0f}, {2160, 20.0f}}, 2160, 54.0f},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no override carries over.
        PerfectPixel pp;
        pp.referenceOrthographicSize = c.refSize;
        pp.referencePixelsPerUnit = c.ppu;
        pp.overrides = c.overrides;
        EXPECT_FLOAT_EQ(pp.orthographicSizeFor(c.screen), c.size) << c.label;
    }
}
