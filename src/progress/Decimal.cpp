#include "progress/Decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace {

using u128 = unsigned __int128;

constexpr u128 MAX_MANTISSA = (static_cast<u128>(1) << 96) - 1;

u128 pow10(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Does no checking: callers must pass a mantissa of at most MAX_MANTISSA and a scale of 0 to 28.
// Mantissa 125, scale 1, negative gives lo = 125 and flags = 0x80010000, which is -12.5.
Decimal make(u128 mantissa, int scale, bool negative) {
    Decimal d;
    d.lo = static_cast<std::uint32_t>(mantissa);
    d.mid = static_cast<std::uint32_t>(mantissa >> 32);
    d.hi = static_cast<std::uint32_t>(mantissa >> 64);
    d.flags = (static_cast<std::uint32_t>(scale) << 16) | (negative ? Decimal::SIGN_BIT : 0u);
    return d;
}

std::string digitsOf(u128 v) {
    // The loop below would return an empty string for zero.
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

}  // namespace

Decimal Decimal::FromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags) {
    if (!IsValidFlags(flags))
        throw std::invalid_argument(fmt::format(
            "Decimal flags 0x{:08X} are invalid: the scale must be 0 to 28 and only the sign and scale bits may be set.",
            flags));
    Decimal d;
    d.lo = lo;
    d.mid = mid;
    d.hi = hi;
    d.flags = flags;
    return d;
}

Decimal Decimal::FromFloat(float value) {
    if (!std::isfinite(value)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    // Zero has to leave here, because the loop that strips trailing zeros would never end on it.
    // Negative zero becomes plain zero too.
    if (value == 0.0f) return Decimal{};
    // 7 significant digits, as d.ddddddE±x.
    std::string text = fmt::format("{:.6e}", std::fabs(static_cast<double>(value)));
    std::size_t e = text.find('e');
    std::int64_t digits = 0;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits = digits * 10 + (text[i] - '0');
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over. For 12.5 the text is
    // "1.250000e+01": digits 1250000, exponent 1, then -5 once the six decimals are counted.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    exponent -= 6;  // digits is an integer of 7 digits
    // Gives the shortest mantissa: 1250000 with exponent -5 becomes 125 with exponent -1, so 12.5
    // is stored with scale 1.
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    const bool negative = value < 0;
    if (exponent >= 0) {
        // Checked before pow10 so that the product stays within 128 bits.
        if (exponent > MAX_SCALE) throw std::overflow_error("Value was either too large or too small for a Decimal.");
        u128 m = static_cast<u128>(digits) * pow10(exponent);
        if (m > MAX_MANTISSA) throw std::overflow_error("Value was either too large or too small for a Decimal.");
        return make(m, 0, negative);
    }
    int scale = -exponent;
    if (scale > MAX_SCALE) {
        // Round away the digits beyond 28 places (half away from zero).
        int drop = scale - MAX_SCALE;
        // With at most 7 digits and 8 or more to drop, the value is under a tenth of the last
        // place and rounds to zero, without a sign.
        if (drop > 7) return make(0, MAX_SCALE, false);
        std::int64_t p = static_cast<std::int64_t>(pow10(drop));
        std::int64_t q = digits / p, r = digits % p;
        // 1.5e-28 arrives as digits 15, scale 29: one digit is dropped, q = 1, r = 5, and it
        // rounds up to 2e-28.
        if (r * 2 >= p) ++q;
        digits = q;
        scale = MAX_SCALE;
        if (digits == 0) return make(0, MAX_SCALE, false);
    }
    return make(static_cast<u128>(digits), scale, negative);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    u128 m = 0;
    int fractionDigits = 0, digitCount = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !seenPoint) { seenPoint = true; continue; }
        if (c < '0' || c > '9') break;
        m = m * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so the next multiplication by ten cannot overflow 128 bits.
        if (m > MAX_MANTISSA) return std::nullopt;
        ++digitCount;
        if (seenPoint) ++fractionDigits;
    }
    if (digitCount == 0) return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const char* begin = text.data() + i;
        if (i < text.size() && text[i] == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), exponent);
        if (ec != std::errc() || ptr == begin) return std::nullopt;
        i = static_cast<std::size_t>(ptr - text.data());
    }
    // Leftover characters, such as a second point, reject the text.
    if (i != text.size() || exponent > 100 || exponent < -100 || fractionDigits > 100) return std::nullopt;
    // Trailing zeros count, so "1.50" keeps scale 2. "1.5e3" has mantissa 15 and scale 1 - 3 = -2,
    // which the loop turns into 1500 with scale 0.
    int scale = fractionDigits - exponent;
    if (scale < 0) {
        if (scale < -MAX_SCALE - 1) return std::nullopt;
        for (; scale < 0; ++scale) {
            m *= 10;
            if (m > MAX_MANTISSA) return std::nullopt;
        }
    }
    // Too many places are refused here, not rounded as in FromFloat.
    if (scale > MAX_SCALE) return std::nullopt;
    return make(m, scale, negative);
}

double Decimal::toDouble() const {
    // Going through text rounds once; converting the mantissa and then dividing by a power of ten
    // could round twice.
    std::string text = digitsOf(mantissa());
    if (scale() > 0) text += "e-" + std::to_string(scale());
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);  // correctly rounded
    return negative() ? -v : v;
}

std::string Decimal::toString() const {
    std::string digits = digitsOf(mantissa());
    const int s = scale();
    if (s > 0) {
        // Pads so that a digit stands before the point: mantissa 1 with scale 5 becomes "000001",
        // then "0.00001".
        if (static_cast<int>(digits.size()) <= s) digits.insert(0, static_cast<std::size_t>(s + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(s), ".");
    }
    return negative() ? "-" + digits : digits;
}
