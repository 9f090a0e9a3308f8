/*
 * Follows text from the choice of a font to the pixels drawn: the font files are present, each
 * code point of the languages' texts is in the face picked for its run, and shaping, wrapping and
 * caching behave. The Fonts tests share one engine, so its cache carries over from test to test
 * and counts are compared as differences. ExpectCovered is the common check of coverage, and a
 * device that counts opaque pixels shows whether anything became visible. The checks of the game's
 * language table and translations are built only when their macros are defined.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LanguageNames.h"
#include "platform/core/Log.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/sdl/text/SdlTextEngine.h"
#ifdef PELLIMORE_HAVE_HELPER
#include "progress/Helper.h"
#endif
#ifdef PELLIMORE_HAVE_I18N
#include <regex>

#include "platform/i18n/LocalizationManager.h"
#endif

namespace {

/// Keeps the alpha of every texture made, so tests can see what text produced.
class PixelKeepingDevice : public RecordingRenderDevice {
public:
    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override {
        TextureId id = RecordingRenderDevice::createTexture(width, height, rgba);
        // Alpha is the fourth byte of each pixel. Only values above 64 of 255 count, so a faint
        // edge is not taken for ink, and a texture made without pixels gets 0.
        int inked = 0;
        if (rgba)
            for (int i = 0; i < width * height; ++i) inked += rgba[i * 4 + 3] > 64 ? 1 : 0;
        inked_[id] = inked;
        return id;
    }
    // An id this device did not create gives 0, so a draw call without a text texture adds nothing
    // to a sum.
    int inkedPixels(TextureId id) const {
        auto it = inked_.find(id);
        return it == inked_.end() ? 0 : it->second;
    }

private:
    std::map<TextureId, int> inked_;
};

class Fonts : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each, so the tests must not rely on
    // a fresh engine.
    static void SetUpTestSuite() { engine = new SdlTextEngine(); }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    static SdlTextEngine* engine;
};
SdlTextEngine* Fonts::engine = nullptr;

TEST_F(Fonts, EveryFaceOfTheChainIsInstalled) {
    ASSERT_TRUE(engine->fonts().ready());
    // Walks the faces by number, so the enum has to run from 0 to FONT_FACE_COUNT - 1 without
    // gaps.
    for (int i = 0; i < FONT_FACE_COUNT; ++i) {
        auto face = static_cast<FontFace>(i);
        EXPECT_TRUE(engine->fonts().available(face))
            << FontChain::FileOf(face).file << " is missing (scripts/install-deps.sh installs fonts-noto-core and fonts-noto-cjk)";
    }
}

/// Every glyph of text is in the face its run was given.
void ExpectCovered(SdlTextEngine& engine, const std::string& code, const std::string& text) {
    // Starts at -1 so that the check also fails if the engine never writes the count.
    int missing = -1;
    auto runs = engine.fontRuns(text, code, &missing);
    EXPECT_EQ(missing, 0) << code << " " << text;
    for (const FontRun& r : runs) {
        // The bounds of a run are byte offsets with the end excluded; the view points into text
        // without copying it.
        std::string_view part(text.data() + r.begin, r.end - r.begin);
        // There is no step in the loop header because DecodeUtf8 moves pos on itself, by 3 bytes
        // for a Thai letter and 1 for a digit.
        for (size_t pos = 0; pos < part.size();) {
            char32_t cp = ScriptRuns::DecodeUtf8(part, pos);
            EXPECT_TRUE(engine.fonts().covers(r.face, cp)) << code << " " << text << ": U+" << std::hex
                                                          << static_cast<unsigned>(cp) << " not in "
                                                          << engine.fonts().path(r.face);
        }
    }
}

#ifdef PELLIMORE_HAVE_HELPER
TEST_F(Fonts, TheGamesLanguageTableIsFullyCovered) {
    ASSERT_EQ(Helper::Languages().size(), 21u);
    for (const auto& [code, name] : Helper::Languages()) ExpectCovered(*engine, code, name);
}
#endif

#ifdef PELLIMORE_HAVE_I18N
TEST_F(Fonts, EveryTranslatedTermRendersWithoutMissingGlyphs) {
    // The languages are held statically, so they are cleared before loading and again at the end,
    // to keep them out of other tests.
    LocalizationManager::Clear();
    ASSERT_EQ(LocalizationManager::LoadLanguages(std::string(PELLIMORE_ASSETS_DIR) + "/i18n"), 21);
    // Placeholders become what the screens put there (digits, "2-14"), so
    // mixed runs such as Thai followed by digits are shaped as shown.
    static const std::regex placeholder(R"(\{[A-Z0-9_]+\})");
    int strings = 0;
    for (const LocalizationManager::Language& lang : LocalizationManager::Languages()) {
        for (const auto& [term, translation] : lang.terms) {
            // "{LEVEL_1}" becomes "2-14", while a name with small letters such as "{level}" does
            // not match and stays as it is.
            const std::string shown = std::regex_replace(translation, placeholder, "2-14");
            ExpectCovered(*engine, lang.code, shown);
            TextLayout layout = engine->layoutString(shown, 24.0f, Color::white(), lang.code, false);
            EXPECT_EQ(layout.missingGlyphs, 0) << lang.code << " " << term << ": " << shown;
            EXPECT_GT(layout.size.x, 0.0f) << lang.code << " " << term;
            ++strings;
        }
    }
    // At least 1386 strings must have been checked; without this, nearly empty language files
    // would pass the loop unnoticed.
    EXPECT_GE(strings, 21 * 66);
    LocalizationManager::Clear();
}

#endif

TEST_F(Fonts, EveryLanguageNameHasAllItsGlyphsInTheChosenFonts) {
    ASSERT_EQ(LanguageNames().size(), 21u);
    for (const LanguageName& lang : LanguageNames()) ExpectCovered(*engine, lang.code, lang.name);
}

TEST_F(Fonts, LettersOfEveryLatinLanguageAreCovered) {
    // Beyond the names: the accented letters the translations use.
    ExpectCovered(*engine, "cs", "ěščřžýáíéůúďťňĚŠČŘŽÝÁÍÉŮÚĎŤŇ");
    ExpectCovered(*engine, "pl", "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    ExpectCovered(*engine, "hu", "őűŐŰáéíóöúü");
    // Turkish has a dotted capital İ and a dotless small ı, which plain Latin letters do not
    // cover.
    ExpectCovered(*engine, "tr", "çğıİöşüÇĞÖŞÜ");
    ExpectCovered(*engine, "da", "æøåÆØÅ");
    ExpectCovered(*engine, "ru", "ЁёЙйЪъЭэЮюЯя");
}

TEST_F(Fonts, EachScriptGetsTheRightFace) {
    struct Case { const char* code; FontFace face; Script script; };
    // The language code decides between the Han faces: the same script leads to the Japanese,
    // Simplified or Traditional cut. Cyrillic and Latin share the Sans face and differ only in the
    // script of the run.
    const Case cases[] = {
        {"ja", FontFace::CjkJP, Script::Han},    {"zh-CN", FontFace::CjkSC, Script::Han},
        {"zh-TW", FontFace::CjkTC, Script::Han}, {"ko", FontFace::CjkKR, Script::Hangul},
        {"th", FontFace::Thai, Script::Thai},    {"ru", FontFace::Sans, Script::Cyrillic},
        {"tr", FontFace::Sans, Script::Latin},   {"cs", FontFace::Sans, Script::Latin},
    };
    for (const Case& c : cases) {
        // Finds the language's own name by its code; the std::string makes the comparison one of
        // text, not of pointers.
        auto it = std::find_if(LanguageNames().begin(), LanguageNames().end(),
                               [&](const LanguageName& l) { return std::string(l.code) == c.code; });
        ASSERT_NE(it, LanguageNames().end());
        auto runs = engine->fontRuns(it->name, c.code);
        // A name in its own language must not be split, so that the first run speaks for the whole
        // name in the two checks below.
        ASSERT_EQ(runs.size(), 1u) << c.code;
        EXPECT_EQ(runs[0].face, c.face) << c.code;
        EXPECT_EQ(runs[0].script, c.script) << c.code;
    }
    // The Japanese face is face 0 of the collection, never a Chinese cut.
    EXPECT_EQ(FontChain::FileOf(FontFace::CjkJP).index, 0);
    EXPECT_EQ(FontChain::FileOf(FontFace::CjkJP).file, "NotoSansCJK-Regular.ttc");
}

TEST_F(Fonts, ThaiWithDigitsIsSplitIntoRunsThatAreAllCovered) {
    const std::string text = "ภาษาไทย 3";
    int missing = -1;
    auto runs = engine->fontRuns(text, "th", &missing);
    EXPECT_EQ(missing, 0);
    // The number of runs is left open, as the space and the digit may stay in the Thai run or get
    // their own.
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs[0].face, FontFace::Thai);
    // Seven Thai letters of 3 bytes, a space and a digit make 23 bytes; the last run must end
    // there, or the tail would be lost.
    EXPECT_EQ(runs.back().end, text.size());
}

TEST_F(Fonts, EveryLanguageNameRendersVisiblePixels) {
    PixelKeepingDevice device;
    for (const LanguageName& lang : LanguageNames()) {
        TextLayout layout = engine->layoutString(lang.name, 24.0f, Color::white(), lang.code, false);
        EXPECT_EQ(layout.missingGlyphs, 0) << lang.code;
        EXPECT_GT(layout.size.x, 10.0f) << lang.code;
        EXPECT_GT(layout.size.y, 20.0f) << lang.code;
        device.beginFrame(Color::black());
        engine->draw(device, layout, {10, 10}, 1.0f, Color::white());
        // A layout can have a size and no missing glyphs and still draw nothing, so the ink of the
        // textures used by the draw calls is added up.
        int inked = 0;
        for (const auto& call : device.calls()) inked += device.inkedPixels(call.texture);
        EXPECT_GT(inked, 20) << lang.code << " " << lang.name << " drew no visible pixels";
    }
}

TEST_F(Fonts, ThaiIsShapedWithMarksStackedOnTheirBase) {
    // "น้ำ": a base letter with a tone mark and a vowel; shaped, the marks take no
    // room of their own, so the word is about as wide as its two spacing letters.
    TextLayout shaped = engine->layoutString("น้ำ", 32.0f, Color::white(), "th", false);
    // Two letters that each take room give the measure. A tone mark with a width of its own would
    // bring the word to about three letters, or 1.5 times this, beyond the 1.2 allowed.
    TextLayout bases = engine->layoutString("นา", 32.0f, Color::white(), "th", false);
    EXPECT_GT(shaped.size.x, 0.0f);
    EXPECT_LE(shaped.size.x, bases.size.x * 1.2f);
}

TEST_F(Fonts, RichTextSizesAndWrappingShapeTheLayout) {
    // The plus makes the size relative: 20 + 12 = 32 for the digit. The change of size also splits
    // the line into three runs, "Level ", "1" and " done".
    auto spans = RichText::Parse("Level <size=+12>1</size> done", 20.0f, Color::white());
    TextLayoutSettings one;
    TextLayout l = engine->layout(spans, one);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_FLOAT_EQ(l.runs[1].size, 32.0f);
    EXPECT_GT(l.runs[1].extent.y, l.runs[0].extent.y);
    // Baselines line up: the small runs sit lower than the big one's top.
    EXPECT_GT(l.runs[0].position.y, l.runs[1].position.y);
    EXPECT_EQ(l.lineCount, 1);

    TextLayoutSettings narrow;
    narrow.wrap = true;
    // At 60 % of its natural width the line no longer fits, but two parts of it do, which gives
    // exactly two lines.
    narrow.boxWidth = l.size.x * 0.6f;
    TextLayout w = engine->layout(spans, narrow);
    EXPECT_EQ(w.lineCount, 2);
    EXPECT_GT(w.size.y, l.size.y);
    // The half pixel allows for rounding of the advances.
    EXPECT_LE(w.size.x, narrow.boxWidth + 0.5f);

    // Explicit line breaks (LF, CR LF, CR), and CJK breaking between characters.
    EXPECT_EQ(engine->layoutString("a\nb\n\nc", 20, Color::white()).lineCount, 4);
    // CR LF is one break, so three of them and the lone CR make four breaks and five lines, one of
    // them empty. Taking CR and LF apart would give eight.
    TextLayout crlf = engine->layoutString("Created By\r\nSomeone\r\n\r\nEnd\rX", 20, Color::white());
    EXPECT_EQ(crlf.lineCount, 5);
    EXPECT_EQ(crlf.missingGlyphs, 0);
    // A carriage return left in a run would be looked up as a glyph, so the breaks must be taken
    // out of the text.
    for (const TextLayoutRun& r : crlf.runs) EXPECT_EQ(r.text.find('\r'), std::string::npos) << r.text;
    TextLayoutSettings cjk;
    cjk.wrap = true;
    // Characters about 20 wide leave two to a line of 50, so six of them need at least three lines
    // although the text has no space.
    cjk.boxWidth = 50;
    cjk.language = "ja";
    TextLayout j = engine->layout(RichText::Parse("日本語日本語", 20, Color::white()), cjk);
    EXPECT_GE(j.lineCount, 3);

    // Thai has no spaces between words: a long line still wraps inside the box,
    // never between a consonant and its marks.
    TextLayoutSettings thai;
    thai.wrap = true;
    thai.boxWidth = 120;
    thai.language = "th";
    TextLayout t = engine->layout(RichText::Parse("แตะเพื่อเริ่มต้นใหม่อีกครั้งน้ำ", 20, Color::white()), thai);
    EXPECT_GE(t.lineCount, 2);
    EXPECT_LE(t.size.x, thai.boxWidth + 0.5f);
    for (const TextLayoutRun& r : t.runs) {
        // The three code points compared are a tone mark and two vowel signs that belong to the
        // consonant before them; at the start of a run they would be cut off from it.
        size_t pos = 0;
        char32_t first = ScriptRuns::DecodeUtf8(r.text, pos);
        EXPECT_FALSE(first == 0x0E49 || first == 0x0E33 || first == 0x0E34) << "a line starts with a mark: " << r.text;
        // A Thai letter takes 3 bytes in UTF-8, so the last 3 bytes are the last letter. The vowel
        // compared is written before its consonant and must stay on the same line with it. This
        // needs runs of at least 3 bytes, which this all-Thai text gives.
        std::string last = r.text.substr(r.text.size() - 3);
        EXPECT_NE(last, "เ") << "a line ends with a leading vowel: " << r.text;
    }

    // Centre alignment puts a short line in the middle of the box.
    TextLayoutSettings centred;
    // Wrapping stays off here; the width only serves the alignment. A text 50 wide would start at
    // (400 - 50) / 2 = 175.
    centred.boxWidth = 400;
    centred.alignment = TextAnchor::MiddleCenter;
    TextLayout c = engine->layout(RichText::Parse("Okay", 20, Color::white()), centred);
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_NEAR(c.runs[0].position.x, (400 - c.size.x) / 2, 0.5f);
}

TEST_F(Fonts, DrawnTextIsCachedPerStringAndSize) {
    PixelKeepingDevice device;
    TextLayout l = engine->layoutString("Tap To Restart", 20, Color::white());
    // Other tests have already drawn with the shared engine, so only the growth from here on is
    // meaningful.
    long long before = engine->rasterisedCount();
    for (int i = 0; i < 5; ++i) engine->draw(device, l, {0, 0}, 1.0f, Color::white());
    EXPECT_EQ(engine->rasterisedCount(), before + 1);
    engine->draw(device, l, {0, 0}, 2.0f, Color::white());  // a bigger screen: rasterised again at 40 px
    // Size 20 at scale 2 is a different entry from size 20 at scale 1, so exactly one more run is
    // rasterised.
    EXPECT_EQ(engine->rasterisedCount(), before + 2);
}

// Makes an engine of its own, as the shared one has its fonts.
TEST(FontChainMissing, MissingFontFilesAreReportedByNameAndTextStillLaysOut) {
    // Must exist before the engine, whose construction reports the missing files checked right
    // after it.
    LogCapture log;
    SdlTextEngine engine({"/nonexistent-font-dir"});
    EXPECT_TRUE(log.contains(LogKind::Error, "NotoSans-Regular.ttf"));
    EXPECT_TRUE(log.contains(LogKind::Error, "NotoSansCJK-Regular.ttc"));
    TextLayout l = engine.layoutString("English 日本語", 20, Color::white());
    // The layout still comes back with its missing glyphs counted, so a caller can tell a font is
    // lacking without handling an error.
    EXPECT_GT(l.missingGlyphs, 0);
    RecordingRenderDevice device;
    engine.draw(device, l, {0, 0}, 1.0f, Color::white());  // nothing to draw, no crash
    EXPECT_TRUE(device.calls().empty());
}

}  // namespace
