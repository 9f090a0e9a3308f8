#pragma once
// Reads a PNG file back and counts its distinct colours: the gallery's check
// that a screenshot on disk is a real picture and not a blank or one-fill frame.
// Reads the PNGs screenshots are written as (8 bits per channel: grey, grey and
// alpha, RGB, RGBA, or a palette; not interlaced); anything else is refused
// with the reason.
#include <cstddef>
#include <string>

namespace PngColours {

/// Fewer distinct colours than this and a screenshot counts as blank: a drawn
/// level has its sky, ground, player, hazards and anti-aliased text (thousands
/// of colours); an empty or cleared frame has one, a frame with a stray label a few dozen.
inline constexpr std::size_t MIN_COLOURS = 64;

struct Count {
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
    std::size_t colours = 0;  ///< distinct RGBA values
    std::string error;        ///< non-empty: the file was not read; names the file and what is wrong
};

/// Reads path and counts its colours.
Count count(const std::string& path);

/// Empty when the picture passes; otherwise why it counts as blank.
std::string blankReason(const Count& c);

}  // namespace PngColours
