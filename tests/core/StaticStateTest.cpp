// The registry of static-state resets: objects go before the statics they may
// still touch while being destroyed, and every registered reset runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Invariant.h"
#include "platform/core/StaticState.h"

namespace {

std::vector<std::string> calls;
int leftOver = 0;  // a static of this file, as a game file would own one

// Registered before the Objects entry on purpose: the phase, not the order of
// registration, decides.
const StaticState::Registration statics("StaticStateTest.statics", [] {
    calls.push_back("statics");
    leftOver = 0;
});
const StaticState::Registration objects(
    "StaticStateTest.objects", [] { calls.push_back("objects"); }, StaticState::Phase::Objects);

TEST(StaticStateTest, ObjectsGoFirstThenEveryFilesStatics) {
    leftOver = 7;
    GameObject::Create("Left over");
    calls.clear();
    StaticState::ResetAll();
    const auto objectsAt = std::find(calls.begin(), calls.end(), "objects");
    const auto staticsAt = std::find(calls.begin(), calls.end(), "statics");
    ASSERT_NE(objectsAt, calls.end());
    ASSERT_NE(staticsAt, calls.end());
    EXPECT_LT(objectsAt, staticsAt);
    EXPECT_EQ(leftOver, 0);
    EXPECT_EQ(GameObject::Find("Left over"), nullptr) << "the frame loop's objects went";

    const std::vector<std::string> names = StaticState::Names();
    const auto frameLoop = std::find(names.begin(), names.end(), "FrameLoop");
    ASSERT_NE(frameLoop, names.end()) << "the frame loop joins as soon as it is linked";
    EXPECT_LT(frameLoop, std::find(names.begin(), names.end(), "StaticStateTest.statics"));
}

TEST(InvariantTest, AHoldingInvariantIsTrueAndSilent) {
    LogCapture log;
    EXPECT_TRUE(PELLIMORE_INVARIANT(1 + 1 == 2, "arithmetic"));
    EXPECT_TRUE(log.entries().empty());
}

#if PELLIMORE_INVARIANTS_STOP
TEST(InvariantDeathTest, ABrokenInvariantStopsDebugAndSanitizerBuilds) {
    EXPECT_DEATH(PELLIMORE_INVARIANT(false, "the test's own invariant"), "the test's own invariant does not hold");
}
#else
TEST(InvariantTest, ABrokenInvariantIsLoggedOnceAndFalseInRelease) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PELLIMORE_INVARIANT(false, "the test's own invariant"));
    EXPECT_EQ(log.count("the test's own invariant does not hold"), 1u);
}
#endif

}  // namespace
