#pragma once
// The 128-bit decimal a save stores floats as: a 96-bit unsigned integer
// hi:mid:lo divided by 10^scale (scale 0 to 28, flags bits 16..23), negative
// when flags bit 31 is set. No other flags bit may be set.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Decimal {
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    std::uint32_t flags = 0;

    static constexpr int MAX_SCALE = 28;
    static constexpr std::uint32_t SIGN_BIT = 0x80000000u;

    /// The four words as read; throws std::invalid_argument when flags is not a
    /// valid decimal flags word (scale above 28 or stray bits).
    static Decimal FromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags);
    /// The float written in general format with at most 7 significant digits,
    /// read back as a decimal: 12.5 → 125e-1, 12.3456789 → 1234568e-5, 1E-05 → 1e-5.
    /// Throws std::overflow_error for NaN, infinities and magnitudes beyond the
    /// decimal range.
    static Decimal FromFloat(float value);
    /// Exact decimal text ("12.34568", "-0.50", "1e-5", "100"): nullopt when it
    /// is not a number, needs more than 96 bits or a scale above 28.
    static std::optional<Decimal> Parse(std::string_view text);

    int scale() const { return static_cast<int>((flags >> 16) & 0xFF); }
    bool negative() const { return (flags & SIGN_BIT) != 0; }
    unsigned __int128 mantissa() const {
        return (static_cast<unsigned __int128>(hi) << 64) | (static_cast<unsigned __int128>(mid) << 32) | lo;
    }

    /// Nearest double, then nearest float.
    double toDouble() const;
    float toFloat() const { return static_cast<float>(toDouble()); }
    /// Every digit the decimal holds, trailing zeros of its scale included
    /// ("12.34568", "1.50", "-0.00001", "0").
    std::string toString() const;

    bool operator==(const Decimal&) const = default;

    static bool IsValidFlags(std::uint32_t flags) {
        return (flags & 0x7F00FFFFu) == 0 && ((flags >> 16) & 0xFF) <= MAX_SCALE;
    }
};
