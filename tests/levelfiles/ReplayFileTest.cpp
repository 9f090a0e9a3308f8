// Replay files: the hand-writable format, and errors naming the file and line.
#include <gtest/gtest.h>

#include "levelfiles/ReplayFile.h"

// Covers a well-formed text from header to last step: 40 + 30 + 12 + 1 frames add up to the 83
// checked at the end.
TEST(ReplayFile, ParsesStepsLevelAndComments) {
    // The header line ends in CRLF and the others in LF, and a comment and a blank line sit before
    // the steps, so one input checks that these are tolerated together.
    ReplayParseResult r = parseReplayString(
        "# pellimore replay 1\r\nlevel 1-7\n# frames horizontal jump [restart]\n\n40 0 0\n30 1 0\n12 -0.5 1\n1 0 0 1\n",
        "a.replay");
    // The streamed message is evaluated just when the assertion fails, so the error is not
    // dereferenced after a successful parse.
    ASSERT_TRUE(r.replay) << r.error->text();
    EXPECT_EQ(r.replay->world, 1);
    EXPECT_EQ(r.replay->level, 7);
    ASSERT_EQ(r.replay->steps.size(), 4u);
    // Three values on a row leave restart false; the next row's fourth value sets it.
    EXPECT_EQ(r.replay->steps[2], (ReplayStep{12, -0.5f, true, false}));
    EXPECT_EQ(r.replay->steps[3], (ReplayStep{1, 0.0f, false, true}));
    EXPECT_EQ(r.replay->totalFrames(), 83);
}

TEST(ReplayFile, TextRoundTrips) {
    ReplayFile f;
    f.world = 2;
    f.level = 11;
    // -1 is the lower bound of the axis, and 0.25 is exact in binary, so the steps can be compared
    // for equality after passing through text.
    f.steps = {{40, 0, false, false}, {3, -1, true, false}, {7, 0.25f, false, true}};
    ReplayParseResult r = parseReplayString(f.toText(), "x");
    ASSERT_TRUE(r.replay) << r.error->text();
    EXPECT_EQ(r.replay->world, 2);
    EXPECT_EQ(r.replay->level, 11);
    EXPECT_EQ(r.replay->steps, f.steps);
    // Writing the parsed replay again must give the same text, which also pins the written form
    // and not just the values.
    EXPECT_EQ(r.replay->toText(), f.toText());
}

// One refused text and what its error must say: line has to match the error's position exactly,
// problem may be any part of its message.
struct BadReplay {
    const char* label;
    const char* text;
    const char* line;
    const char* problem;
};

class ReplayRefusal : public ::testing::TestWithParam<BadReplay> {};

TEST_P(ReplayRefusal, NamesFileAndLine) {
    ReplayParseResult r = parseReplayString(GetParam().text, "runs/try.replay");
    // Both checks stop the test on failure, because the lines below dereference the error.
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
                      BadReplay{"Junk", "# pellimore replay 1\n5 x 0\n", "line 2", "horizontal \"x\""},
                      // Counts that once took gigabytes and hours, aborted, or wrapped the frame sum.
                      BadReplay{"BillionFrames", "# pellimore replay 1\n1000000000 0 0\n", "line 2",
                                "reaches 1000000000 frames here; a replay holds at most 216000"},
                      BadReplay{"IntMaxFrames", "# pellimore replay 1\n2147483647 0 0\n", "line 2", "at most 216000"},
                      BadReplay{"SumWraps", "# pellimore replay 1\n2000000000 0 0\n2000000000 0 0\n", "line 2",
                                "at most 216000"},
                      BadReplay{"OverHourInSmallSteps", "# pellimore replay 1\n216000 0 0\n1 1 0\n", "line 3",
                                "reaches 216001 frames"},
                      BadReplay{"CountBeyondInt", "# pellimore replay 1\n99999999999 0 0\n", "line 2",
                                "whole number from 1 to 216000"}),
    [](const ::testing::TestParamInfo<BadReplay>& c) { return std::string(c.param.label); });

TEST(ReplayFile, LevelNames) {
    int w = 0, l = 0;
    EXPECT_TRUE(parseLevelName("3-50", w, l));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(l, 50);
    // Covers a missing half, a world of zero, a non-digit and a trailing third part.
    for (const char* bad : {"", "1", "1-", "-1", "0-3", "1-x", "1-2-3"}) EXPECT_FALSE(parseLevelName(bad, w, l)) << bad;
}

TEST(ReplayFile, AnHourOfFramesIsAcceptedAndWalkedWithoutExpanding) {
    // 215999 + 1 = 216000 frames, exactly the limit, so the bound itself is accepted while 216001
    // is refused above.
    ReplayParseResult r = parseReplayString("# pellimore replay 1\n215999 1 0\n1 0 1\n", "long.replay");
    ASSERT_TRUE(r.replay) << r.error->text();
    EXPECT_EQ(r.replay->totalFrames(), ReplayFile::MAX_FRAMES);
    ReplayCursor cursor(*r.replay);
    long long frames = 0, jumps = 0;
    // The cursor hands out a step once per frame, so these two steps give 216000 passes before
    // null ends the loop.
    for (const ReplayStep* s = cursor.next(); s; s = cursor.next()) {
        ++frames;
        // The jumping step lasts one frame, hence a single jump in the total.
        jumps += s->jump ? 1 : 0;
    }
    EXPECT_EQ(frames, ReplayFile::MAX_FRAMES);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(cursor.next(), nullptr) << "stays at the end";
}

TEST(ReplayFile, OnlyRegularFilesAreRead) {
    // /dev/zero once read until the allocator failed; a directory or device is refused at once.
    EXPECT_EQ(parseReplayFile("/dev/zero").error->text(), "/dev/zero: is a device, not a regular file");
    // These errors concern the path as a whole, so their text goes from the file straight to the
    // problem with no line between.
    EXPECT_EQ(parseReplayFile("/").error->text(), "/: is a directory, not a regular file");
    EXPECT_EQ(parseReplayFile("/no/such.replay").error->text(), "/no/such.replay: does not exist");
}
