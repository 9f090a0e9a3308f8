#pragma once
// Splitting text into runs that one font can shape: first by writing system
// (spaces, digits and punctuation join their neighbours), then by font, where
// a character the preferred font lacks falls back along the font chain.
// SDL_ttf shapes with one script per call and never falls back by itself.
// No SDL here: the font coverage comes in as a function.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class Script {
    Common = 0,     ///< spaces, digits, punctuation: take the neighbour's script
    Inherited = 1,  ///< combining marks: take the previous character's script
    Latin = 2,
    Cyrillic = 3,
    Greek = 4,
    Thai = 5,
    Hangul = 6,
    Han = 7,        ///< ideographs and kana (both drawn by the CJK faces)
};

/// The faces of the font chain. The four CJK faces are the four regional cuts
/// of one collection (face 0 JP, 1 KR, 2 SC, 3 TC).
enum class FontFace { Sans = 0, Thai = 1, CjkJP = 2, CjkKR = 3, CjkSC = 4, CjkTC = 5 };
inline constexpr int FONT_FACE_COUNT = 6;

/// A byte range of a UTF-8 string drawn with one face and one script.
struct FontRun {
    size_t begin = 0;  ///< byte offset
    size_t end = 0;    ///< byte offset, exclusive
    FontFace face = FontFace::Sans;
    Script script = Script::Latin;
    bool operator==(const FontRun&) const = default;
};

struct ScriptRun {
    size_t begin = 0;
    size_t end = 0;
    Script script = Script::Latin;
    bool operator==(const ScriptRun&) const = default;
};

namespace ScriptRuns {

/// Decodes one code point at text[pos] and advances pos; bad bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

Script ScriptOf(char32_t cp);
bool IsKana(char32_t cp);

/// ISO 15924 tag HarfBuzz shapes the script with ("Latn", "Thai", …).
const char* ShapingTag(Script script);

/// Runs of one script; an all-common string is one Latin run.
std::vector<ScriptRun> SplitByScript(std::string_view utf8);

/// The face that should draw a script. language ("ja", "zh-TW", …) decides
/// the regional cut for Han; textHasKana marks Japanese when language is silent.
FontFace PreferredFace(Script script, std::string_view language, bool textHasKana);

/// True when the face has a glyph for cp.
using Coverage = std::function<bool(FontFace, char32_t)>;

/// Script runs, each split further wherever its preferred face lacks a
/// character and another face of the chain has it. A character no face has
/// stays with the run's face (and is reported through missing, if given).
std::vector<FontRun> SplitIntoFontRuns(std::string_view utf8, std::string_view language, const Coverage& covers,
                                       int* missing = nullptr);

/// Fallback order after the preferred face.
std::vector<FontFace> FallbackChain(FontFace preferred, std::string_view language, bool textHasKana);

}  // namespace ScriptRuns
