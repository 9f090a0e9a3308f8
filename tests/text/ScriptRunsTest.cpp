/*
 * Checks how text is cut into runs that can each be drawn with one font face. The tests follow the
 * stages in order: bytes are decoded to code points, the text is split by script, then each script
 * run is given a face and split again where that face lacks a character. Runs hold byte offsets
 * into the original string, so the tests cut the text back out and compare it. A made-up coverage
 * function stands in for fonts, so no font files are needed.
 */
#include <gtest/gtest.h>

#include "platform/sdl/text/ScriptRuns.h"

namespace {

/// Coverage as the real faces have it, roughly: Sans has Latin/Cyrillic/digits, Thai
/// has only Thai letters and spaces, every CJK face has Han, kana, Hangul and ASCII.
bool fakeCoverage(FontFace f, char32_t cp) {
    Script s = ScriptRuns::ScriptOf(cp);
    switch (f) {
        case FontFace::Sans: return s == Script::Latin || s == Script::Cyrillic || s == Script::Greek || (cp < 0x80);
        case FontFace::Thai: return s == Script::Thai || cp == ' ';
        // The regional CJK faces share one coverage, so coverage alone cannot decide between
        // CjkJP, CjkSC, CjkTC and CjkKR; the language or the text must.
        default: return s == Script::Han || s == Script::Hangul || cp < 0x80;
    }
}

// A run is a half-open byte range: end is the first byte after it.
std::string slice(const std::string& s, const FontRun& r) { return s.substr(r.begin, r.end - r.begin); }

TEST(ScriptRunsTest, DecodesUtf8AndReplacesBrokenBytes) {
    const std::string s = "a\xC3\xA7\xE6\x97\xA5\xF0\x9F\x98\x80\xFF\xE6\x97";
    // DecodeUtf8 moves pos past what it read. It must advance on broken input too, or the loop
    // below would not end.
    size_t pos = 0;
    std::vector<char32_t> cps;
    while (pos < s.size()) cps.push_back(ScriptRuns::DecodeUtf8(s, pos));
    // FF can start no sequence and gives one U+FFFD. The cut-off E6 97 gives two, one for each
    // byte, because decoding resumes at the very next byte.
    EXPECT_EQ(cps, (std::vector<char32_t>{'a', 0xE7, 0x65E5, 0x1F600, 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST(ScriptRunsTest, SplitsMixedScriptsAndKeepsPunctuationWithItsNeighbour) {
    struct Case { std::string text; std::vector<std::pair<std::string, Script>> runs; };
    // Digits, spaces and punctuation join the script before them, or the one after them at the
    // start of a text: "3 ภาษา" is all Thai, while in "한국어 (KR)" the opening bracket stays with
    // the Hangul. Text with no letters counts as Latin, kana is reported as Han, and an empty text
    // still gives one empty run.
    const Case cases[] = {
        {"Türkçe", {{"Türkçe", Script::Latin}}},
        {"русский", {{"русский", Script::Cyrillic}}},
        {"ภาษาไทย 3", {{"ภาษาไทย 3", Script::Thai}}},
        {"3 ภาษา", {{"3 ภาษา", Script::Thai}}},
        {"Level 1: 日本語です", {{"Level 1: ", Script::Latin}, {"日本語です", Script::Han}}},
        {"한국어 (KR)", {{"한국어 (", Script::Hangul}, {"KR)", Script::Latin}}},
        {"12:34", {{"12:34", Script::Latin}}},
        {"", {{"", Script::Latin}}},
    };
    for (const Case& c : cases) {
        auto runs = ScriptRuns::SplitByScript(c.text);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(c.text.substr(runs[i].begin, runs[i].end - runs[i].begin), c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].script, c.runs[i].second) << c.text;
        }
    }
}

TEST(ScriptRunsTest, HanTakesTheRegionalFaceOfTheLanguage) {
    struct Case { const char* language; const char* text; FontFace face; };
    // A Chinese, Japanese or Korean language code settles the face for Han. With no language, kana
    // points to CjkJP and Han alone falls to CjkSC. Hangul takes CjkKR even under "en".
    const Case cases[] = {
        {"ja", "日本語", FontFace::CjkJP},   {"zh-CN", "简体中文", FontFace::CjkSC},
        {"zh-TW", "繁体中文", FontFace::CjkTC}, {"zh-Hant", "中文", FontFace::CjkTC},
        {"ko", "漢字", FontFace::CjkKR},     {"", "ひらがなと漢字", FontFace::CjkJP},
        {"", "中文", FontFace::CjkSC},       {"en", "한국어", FontFace::CjkKR},
    };
    for (const Case& c : cases) {
        auto runs = ScriptRuns::SplitIntoFontRuns(c.text, c.language, fakeCoverage);
        ASSERT_EQ(runs.size(), 1u) << c.language << " " << c.text;
        EXPECT_EQ(runs[0].face, c.face) << c.language << " " << c.text;
    }
}

TEST(ScriptRunsTest, CharactersTheFaceLacksFallBackAlongTheChain) {
    const std::string text = "ภาษาไทย 3.5";
    int missing = -1;
    auto runs = ScriptRuns::SplitIntoFontRuns(text, "th", fakeCoverage, &missing);
    // The Thai face has the space but no digits, so the cut falls after the space and "3.5" moves
    // to Sans, its script changing to Latin with it.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(slice(text, runs[0]), "ภาษาไทย ");
    EXPECT_EQ(runs[0].face, FontFace::Thai);
    EXPECT_EQ(slice(text, runs[1]), "3.5");
    EXPECT_EQ(runs[1].face, FontFace::Sans);
    EXPECT_EQ(runs[1].script, Script::Latin);
    EXPECT_EQ(missing, 0);

    // A character nobody has stays in place and is counted.
    const std::string odd = "a\xE2\x98\x83" "b";  // snowman
    runs = ScriptRuns::SplitIntoFontRuns(odd, "", fakeCoverage, &missing);
    // The three bytes E2 98 83 are one character, so they count once.
    EXPECT_EQ(missing, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(slice(odd, runs[0]), odd);
}

TEST(ScriptRunsTest, CombiningMarksStayWithTheirBaseLetter) {
    const std::string text = "e\xCC\x81t\xC3\xA9";  // e + combining acute, t, é
    auto runs = ScriptRuns::SplitIntoFontRuns(text, "", fakeCoverage);
    // The acute accent U+0301 must not open a run of its own: a mark can only be placed on its
    // letter when both are shaped together.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(slice(text, runs[0]), text);
}

}  // namespace
