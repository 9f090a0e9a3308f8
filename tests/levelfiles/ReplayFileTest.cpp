// Replay files: the hand-writable format, and errors naming the file and line.
#include <gtest/gtest.h>

#include "levelfiles/ReplayFile.h"

TEST(ReplayFile, ParsesStepsLevelAndComments) {
    ReplayParseResult r = parseReplayString(
        "# pellimore replay 1\r\nlevel 1-7\n# frames horizontal jump [restart]\n\n40 0 0\n30 1 0\n12 -0.5 1\n1 0 0 1\n",
        "a.replay");
    ASSERT_TRUE(r.replay) << r.error->text();
    EXPECT_EQ(r.replay->world, 1);
    EXPECT_EQ(r.replay->level, 7);
    ASSERT_EQ(r.replay->steps.size(), 4u);
    EXPECT_EQ(r.replay->steps[2], (ReplayStep{12, -0.5f, true, false}));
    EXPECT_EQ(r.replay->steps[3], (ReplayStep{1, 0.0f, false, true}));
    EXPECT_EQ(r.replay->totalFrames(), 83);
}

TEST(ReplayFile, TextRoundTrips) {
    ReplayFile f;
    f.world = 2;
    f.level = 11;
    f.steps = {{40, 0, false, false}, {3, -1, true, false}, {7, 0.25f, false, true}};
    ReplayParseResult r = parseReplayString(f.toText(), "x");
    ASSERT_TRUE(r.replay) << r.error->text();
    EXPECT_EQ(r.replay->world, 2);
    EXPECT_EQ(r.replay->level, 11);
    EXPECT_EQ(r.replay->steps, f.steps);
    EXPECT_EQ(r.replay->toText(), f.toText());
}

struct BadReplay {
    const char* label;
    const char* text;
    const char* line;
    const char* problem;
};

class ReplayRefusal : public ::testing::TestWithParam<BadReplay> {};

TEST_P(ReplayRefusal, NamesFileAndLine) {
    ReplayParseResult r = parseReplayString(GetParam().text, "runs/try.replay");
    ASSERT_FALSE(r.replay);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->file, "runs/try.replay");
    EXPECT_EQ(r.error->where, GetParam().line);
    EXPECT_NE(r.error->problem.find(GetParam().problem), std::string::npos) << r.error->text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusal,
    ::testing::Values(BadReplay{"NoHeader", "40 0 0\n", "line 1", "first line must be"},
                      BadReplay{"Empty", "", "line 1", "empty"},
                      BadReplay{"ZeroFrames", "# pellimore replay 1\n0 0 0\n", "line 2", "frame count \"0\""},
                      BadReplay{"AxisOutOfRange", "# pellimore replay 1\n5 0 0\n5 1.5 0\n", "line 3", "from -1 to 1"},
                      BadReplay{"JumpNotFlag", "# pellimore replay 1\n5 1 2\n", "line 2", "jump \"2\""},
                      BadReplay{"TooFewValues", "# pellimore replay 1\n# ok\n5 1\n", "line 3", "got 2 value(s)"},
                      BadReplay{"BadLevel", "# pellimore replay 1\nlevel one\n", "line 2", "level W-L"},
                      BadReplay{"Junk", "# pellimore replay 1\n5 x 0\n", "line 2", "horizontal \"x\""}),
    [](const ::testing::TestParamInfo<BadReplay>& info) { return std::string(info.param.label); });

TEST(ReplayFile, LevelNames) {
    int w = 0, l = 0;
    EXPECT_TRUE(parseLevelName("3-50", w, l));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(l, 50);
    for (const char* bad : {"", "1", "1-", "-1", "0-3", "1-x", "1-2-3"}) EXPECT_FALSE(parseLevelName(bad, w, l)) << bad;
}
