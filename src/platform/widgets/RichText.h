#pragma once
// Markup for text labels: <size=N>, <size=+N>, <size=-N>, <color=#RRGGBB>,
// <color=#RRGGBBAA> (also #RGB and #RGBA) and the closing </size>, </color>.
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything
// that is not a well-formed tag of these kinds (unknown tags, bad values, a
// closing tag with nothing open) is kept as literal text, so a translation
// with a stray '<' still shows every character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

/// A stretch of text with one style.
struct RichTextSpan {
    std::string text;  ///< UTF-8
    float size = 0.0f; ///< font size in canvas units
    Color color;

    bool operator==(const RichTextSpan&) const = default;
};

namespace RichText {

/// Smallest size a relative tag can shrink text to, in canvas units.
inline constexpr float MIN_SIZE = 1.0f;

/// Splits markup into styled spans. Relative sizes add to the enclosing size
/// (the base size at top level). Adjacent spans of equal style are merged;
/// empty spans are dropped.
std::vector<RichTextSpan> Parse(std::string_view markup, float baseSize, Color baseColor);

/// The text with every recognised tag removed.
std::string StripTags(std::string_view markup);

/// "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (case-insensitive) to a colour.
std::optional<Color> ParseHexColor(std::string_view hex);

}  // namespace RichText
