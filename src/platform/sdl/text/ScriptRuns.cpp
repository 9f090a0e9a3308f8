/*
 * Cuts UTF-8 text into byte ranges that can each be drawn with one font and shaped as one script.
 * SplitByScript groups characters by ScriptOf, PreferredFace and FallbackChain turn a group's
 * script and the language into an ordered list of faces, and SplitIntoFontRuns asks the coverage
 * callback for the first face that has the character. The functions keep no state between calls,
 * and positions are byte offsets into the caller's text.
 */
#include "platform/sdl/text/ScriptRuns.h"

namespace ScriptRuns {

// pos has to lie inside s. It moves forward by at least one byte even on broken input, so loops
// over a text end; a rejected byte gives U+FFFD. For the bytes E0 B8 81, cp goes from 0 to 0x38 to
// (0x38 << 6) | 1 = 0x0E01, and pos advances by 3.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++pos; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        if (pos + k >= s.size() || (byte(pos + k) & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = (cp << 6) | (byte(pos + k) & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsKana(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}

Script ScriptOf(char32_t cp) {
    if (cp < 0x80) {
        bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return letter ? Script::Latin : Script::Common;
    }
    if (cp >= 0x0300 && cp <= 0x036F) return Script::Inherited;
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200C || cp == 0x200D) return Script::Inherited;
    if (cp < 0x00C0) return cp == 0xAA || cp == 0xBA ? Script::Latin : Script::Common;
    if (cp == 0xD7 || cp == 0xF7) return Script::Common;
    // The first test needs no lower bound, because values below 0xC0 and the signs × and ÷ have
    // already returned.
    if (cp <= 0x024F || (cp >= 0x1E00 && cp <= 0x1EFF) || (cp >= 0x2C60 && cp <= 0x2C7F)) return Script::Latin;
    if (cp >= 0x0370 && cp <= 0x03FF) return Script::Greek;
    if ((cp >= 0x0400 && cp <= 0x052F) || (cp >= 0x1C80 && cp <= 0x1C8F)) return Script::Cyrillic;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return cp == 0x0E3F ? Script::Common : Script::Thai;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF))
        return Script::Hangul;
    // Kana counts as Han, so Japanese text mixing both stays in one run.
    if (IsKana(cp) || (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3005 && cp <= 0x3007) ||
        (cp >= 0x3021 && cp <= 0x3029) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
        (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF))
        return Script::Han;
    return Script::Common;
}

const char* ShapingTag(Script script) {
    switch (script) {
        case Script::Cyrillic: return "Cyrl";
        case Script::Greek: return "Grek";
        case Script::Thai: return "Thai";
        case Script::Hangul: return "Hang";
        case Script::Han: return "Hani";
        default: return "Latn";
    }
}

// Shared characters and combining marks never start a new run. In "Hi, мир!" the comma and space
// stay with the Latin run, giving bytes 0 to 4 Latin and 4 to 11 Cyrillic, ends exclusive.
std::vector<ScriptRun> SplitByScript(std::string_view utf8) {
    std::vector<ScriptRun> runs;
    Script leading = Script::Common;  // script of the run being built; Common until a letter appears
    size_t runBegin = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t at = pos;
        Script s = ScriptOf(DecodeUtf8(utf8, pos));
        if (s == Script::Common || s == Script::Inherited) continue;
        if (leading == Script::Common) {
            leading = s;  // leading punctuation joins the first real script
            continue;
        }
        if (s != leading) {
            runs.push_back({runBegin, at, leading});
            runBegin = at;
            leading = s;
        }
    }
    // Empty text still gives one run of zero length, and text without letters counts as Latin.
    if (runBegin < utf8.size() || runs.empty())
        runs.push_back({runBegin, utf8.size(), leading == Script::Common ? Script::Latin : leading});
    return runs;
}

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

FontFace hanFace(std::string_view language, bool textHasKana) {
    if (startsWith(language, "ja")) return FontFace::CjkJP;
    if (startsWith(language, "ko")) return FontFace::CjkKR;
    // The Traditional Chinese tags also start with zh, so they are tested before the general case.
    if (language == "zh-TW" || language == "zh-HK" || language == "zh-MO" || startsWith(language, "zh-Hant"))
        return FontFace::CjkTC;
    if (startsWith(language, "zh")) return FontFace::CjkSC;
    return textHasKana ? FontFace::CjkJP : FontFace::CjkSC;
}

}  // namespace

FontFace PreferredFace(Script script, std::string_view language, bool textHasKana) {
    switch (script) {
        case Script::Thai: return FontFace::Thai;
        case Script::Hangul: return FontFace::CjkKR;
        case Script::Han: return hanFace(language, textHasKana);
        default: return FontFace::Sans;
    }
}

// add skips faces already listed: with CjkJP preferred for Japanese the order is CjkJP, Sans, then
// the rest in enum order.
std::vector<FontFace> FallbackChain(FontFace preferred, std::string_view language, bool textHasKana) {
    std::vector<FontFace> chain{preferred};
    auto add = [&](FontFace f) {
        for (FontFace g : chain)
            if (g == f) return;
        chain.push_back(f);
    };
    add(FontFace::Sans);
    add(hanFace(language, textHasKana));
    for (int i = 0; i < FONT_FACE_COUNT; ++i) add(static_cast<FontFace>(i));
    return chain;
}

std::vector<FontRun> SplitIntoFontRuns(std::string_view utf8, std::string_view language, const Coverage& covers,
                                       int* missing) {
    // Kana anywhere in the text decides the face for all its Han characters when the language
    // names none, so the whole text is scanned first.
    bool hasKana = false;
    for (size_t pos = 0; pos < utf8.size();)
        if (IsKana(DecodeUtf8(utf8, pos))) hasKana = true;

    std::vector<FontRun> out;
    int missingCount = 0;
    for (const ScriptRun& run : SplitByScript(utf8)) {
        FontFace preferred = PreferredFace(run.script, language, hasKana);
        std::vector<FontFace> chain = FallbackChain(preferred, language, hasKana);
        size_t pos = run.begin;
        while (pos < run.end) {
            size_t at = pos;
            char32_t cp = DecodeUtf8(utf8, pos);
            FontFace face = preferred;
            bool found = false;
            // Combining marks and joiners stay with the character they modify.
            if (ScriptOf(cp) == Script::Inherited && !out.empty() && out.back().end == at) {
                // The mark takes over the previous run's face without a coverage check; a mark at
                // the very start of the text goes through the normal lookup.
                out.back().end = pos;
                continue;
            }
            for (FontFace f : chain) {
                if (covers(f, cp)) { face = f; found = true; break; }
            }
            // Line breaks and other controls are not glyphs.
            if (!found && cp >= 0x20 && cp != 0x7F) ++missingCount;
            Script script = run.script;
            // A character from a fallback face is shaped by its own script: a dash in a Han run
            // that only Sans has becomes a Latin run.
            if (face != preferred && ScriptOf(cp) != run.script) script = ScriptOf(cp) == Script::Common ? Script::Latin : ScriptOf(cp);
            if (!out.empty() && out.back().end == at && out.back().face == face && out.back().script == script)
                out.back().end = pos;
            else
                out.push_back({at, pos, face, script});
        }
    }
    if (missing) *missing = missingCount;
    return out;
}

}  // namespace ScriptRuns
