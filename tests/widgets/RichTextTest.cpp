/*
 * Checks the markup parser for labels: how text with size and colour tags is split into styled
 * spans, which hex colours are accepted, and what is left when tags are stripped. Parsing starts
 * from size 20 and white, and spans are compared field by field with a table. The common rule is
 * that anything not recognised as a complete, valid tag stays in the text as it was written.
 */
#include <gtest/gtest.h>

#include "platform/widgets/RichText.h"

// Found by the test's failure messages through the span's own namespace.
void PrintTo(const RichTextSpan& s, std::ostream* os);
void PrintTo(const RichTextSpan& s, std::ostream* os) {
    *os << "{\"" << s.text << "\", " << s.size << ", (" << s.color.r << "," << s.color.g << "," << s.color.b << ","
        << s.color.a << ")}";
}

namespace {

constexpr Color W = Color::white();
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

// One row of the table. The name becomes part of the GoogleTest test name, so it must be unique
// and hold only letters, digits and underscores.
struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<RichTextSpan> expected;
};

// Makes GoogleTest show the markup for a case instead of a dump of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.markup; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledSpans) {
    const ParseCase& c = GetParam();
    auto spans = RichText::Parse(c.markup, 20.0f, W);
    // The counts must agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(spans.size(), c.expected.size()) << c.markup;
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].text, c.expected[i].text) << c.markup << " span " << i;
        EXPECT_FLOAT_EQ(spans[i].size, c.expected[i].size) << c.markup << " span " << i;
        EXPECT_NEAR(spans[i].color.r, c.expected[i].color.r, 1e-6) << c.markup << " span " << i;
        EXPECT_NEAR(spans[i].color.g, c.expected[i].color.g, 1e-6) << c.markup << " span " << i;
        EXPECT_NEAR(spans[i].color.b, c.expected[i].color.b, 1e-6) << c.markup << " span " << i;
        EXPECT_NEAR(spans[i].color.a, c.expected[i].color.a, 1e-6) << c.markup << " span " << i;
    }
}

// Relative sizes add up through nesting, as in 20 + 10 + 4 = 34, and a closing tag returns to the
// enclosing value. Size and colour are tracked apart, so in interleavedKinds closing the size
// leaves the colour open: a is 22 and red, b is 20 and still red. Neighbouring spans that end up
// with equal style become one, so a tag that changes nothing causes no split.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Tap To Restart", {{"Tap To Restart", 20, W}}}, ParseCase{"empty", "", {}},
        ParseCase{"sizeUp", "a<size=+10>b</size>c", {{"a", 20, W}, {"b", 30, W}, {"c", 20, W}}},
        ParseCase{"sizeDown", "<size=-5>small</size>", {{"small", 15, W}}},
        ParseCase{"sizeAbsolute", "<size=42>big</size> x", {{"big", 42, W}, {" x", 20, W}}},
        ParseCase{"color6", "<color=#FF0000>red</color>", {{"red", 20, RED}}},
        ParseCase{"color8", "<color=#00FF0080>half</color>", {{"half", 20, {0, 1, 0, 128.0f / 255.0f}}}},
        ParseCase{"colorLowercase", "<color=#00ff00>g</color>", {{"g", 20, GREEN}}},
        ParseCase{"nestedRelativeSizesAdd",
                  "<size=+10>a<size=+4>b</size>c</size>",
                  {{"a", 30, W}, {"b", 34, W}, {"c", 30, W}}},
        ParseCase{"nestedColors",
                  "<color=#FF0000>r<color=#00FF00>g</color>r</color>w",
                  {{"r", 20, RED}, {"g", 20, GREEN}, {"r", 20, RED}, {"w", 20, W}}},
        ParseCase{"interleavedKinds",
                  "<size=+2><color=#FF0000>a</size>b</color>c",
                  {{"a", 22, RED}, {"b", 20, RED}, {"c", 20, W}}},
        ParseCase{"unclosedRunsToEnd", "x<color=#FF0000>rest", {{"x", 20, W}, {"rest", 20, RED}}},
        ParseCase{"strayCloseIsLiteral", "a</color>b", {{"a</color>b", 20, W}}},
        ParseCase{"unknownTagIsLiteral", "<b>bold</b>", {{"<b>bold</b>", 20, W}}},
        ParseCase{"badColorIsLiteral", "<color=#GG0000>x", {{"<color=#GG0000>x", 20, W}}},
        ParseCase{"badSizeIsLiteral", "<size=+abc>x", {{"<size=+abc>x", 20, W}}},
        ParseCase{"lessThanSign", "3 < 4 and 5 > 2", {{"3 < 4 and 5 > 2", 20, W}}},
        ParseCase{"unterminatedTag", "a <size=+3", {{"a <size=+3", 20, W}}},
        ParseCase{"shrinkStopsAtMinimum", "<size=-50>tiny</size>", {{"tiny", RichText::MIN_SIZE, W}}},
        ParseCase{"utf8Untouched", "<color=#FF0000>日本語</color> ภาษาไทย", {{"日本語", 20, RED}, {" ภาษาไทย", 20, W}}},
        ParseCase{"equalStylesMerge", "a<color=#FFFFFF>b</color>c", {{"abc", 20, W}}}),
    [](const auto& c) { return std::string(c.param.name); });

// Three or four digits are doubled: in #F80 the 8 becomes 88 hex, or 136. That makes #FF80 a valid
// short form with alpha, read as FF, FF, 88 and 00, and not a cut-off six digit colour. Five or
// seven digits, or no leading #, give no value.
TEST(RichTextHexColor, AcceptsTheFourLengthsAndRejectsTheRest) {
    struct Case { const char* text; bool ok; Color c; };
    const Case cases[] = {
        {"#FF8000", true, {1, 128.0f / 255.0f, 0, 1}},
        {"#FF800040", true, {1, 128.0f / 255.0f, 0, 64.0f / 255.0f}},
        {"#F80", true, {1, 136.0f / 255.0f, 0, 1}},
        {"#F804", true, {1, 136.0f / 255.0f, 0, 68.0f / 255.0f}},
        {"FF8000", false, {}},
        {"#FF80", true, {1, 1, 136.0f / 255.0f, 0}},
        {"#FF800", false, {}},
        {"#FF80000", false, {}},
        {"#", false, {}},
        {"#XYZ", false, {}},
    };
    for (const Case& c : cases) {
        auto got = RichText::ParseHexColor(c.text);
        // ASSERT guards the reads below, which need a value to be present.
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        // Rejected texts have no colour to compare, so the row ends here.
        if (!c.ok) continue;
        EXPECT_NEAR(got->r, c.c.r, 1e-6) << c.text;
        EXPECT_NEAR(got->g, c.c.g, 1e-6) << c.text;
        EXPECT_NEAR(got->b, c.c.b, 1e-6) << c.text;
        EXPECT_NEAR(got->a, c.c.a, 1e-6) << c.text;
    }
}

TEST(RichTextStrip, RemovesOnlyRecognisedTags) {
    // Opening and closing size and colour tags both vanish, while the unsupported i tag is kept as
    // text, in line with how Parse treats it.
    EXPECT_EQ(RichText::StripTags("<size=+5>World</size> <color=#FF0000AA>1</color><i>"), "World 1<i>");
}

}  // namespace
