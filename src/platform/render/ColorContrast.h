#pragma once
// Colour helpers for checking readability: sRGB colours from hex, relative
// luminance and contrast ratio as the web accessibility guidelines define them.
#include <cstdint>

#include "platform/core/Math.h"

namespace ColorContrast {
/// 0xRRGGBB → an opaque colour (sRGB channels in [0, 1]).
constexpr Color fromHex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}
/// Relative luminance of an sRGB colour (alpha ignored): 0 black … 1 white.
float relativeLuminance(Color c);
/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (same) … 21 (black on white).
float contrastRatio(Color a, Color b);
/// Colour seen through a 3×3 matrix on sRGB channels (colour-vision simulations), clamped to [0, 1].
Color transformed(Color c, const float (&m)[9]);
}  // namespace ColorContrast
