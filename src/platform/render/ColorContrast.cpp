#include "ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace ColorContrast {
namespace {
float linear(float channel) {
    // The sRGB transfer function's linear toe ends at 0.04045.
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float relativeLuminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    // 0.05: the guidelines' allowance for flare on a real screen.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color transformed(Color c, const float (&m)[9]) {
    auto row = [&](int i) { return std::clamp(m[i] * c.r + m[i + 1] * c.g + m[i + 2] * c.b, 0.0f, 1.0f); };
    return {row(0), row(3), row(6), c.a};
}
}  // namespace ColorContrast
