// The star-time rule designers set levels by: third = 1.1 × the reference run
// rounded up to 0.1 s, second = 1.5 × the third rounded up to 0.5 s.
#include <gtest/gtest.h>

#include "app/StarTimes.h"

TEST(StarTimes, FromTheReferenceRun) {
    struct Case {
        float reference, third, second;
    };
    for (const Case& c : {Case{3.867f, 4.3f, 6.5f},      // 4.2537 up to 4.3; 6.45 up to 6.5
                          Case{9.833f, 10.9f, 16.5f},    // 10.816 up to 10.9; 16.35 up to 16.5
                          Case{10.0f, 11.0f, 16.5f},     // exactly 11.0 stays 11.0
                          Case{30.3f, 33.4f, 50.5f},     // 33.33 up to 33.4; 50.1 up to 50.5
                          Case{5.0f, 5.5f, 8.5f}}) {     // 5.5 stays; 8.25 up to 8.5
        const StarTimes::Times t = StarTimes::FromReference(c.reference);
        EXPECT_NEAR(t.third, c.third, 1e-4) << c.reference;
        EXPECT_NEAR(t.second, c.second, 1e-4) << c.reference;
        EXPECT_TRUE(StarTimes::Follow({c.third, c.second}, t)) << c.reference;
    }
}

TEST(StarTimes, TimesOffTheRuleAreTold) {
    const StarTimes::Times rule = StarTimes::FromReference(9.833f);
    EXPECT_FALSE(StarTimes::Follow({10.8f, 16.5f}, rule));  // a tenth too fast
    EXPECT_FALSE(StarTimes::Follow({10.9f, 17.0f}, rule));  // a half second too slow
}
