#pragma once
// Dates as 64-bit tick counts: 100-nanosecond units since 0001-01-01 00:00.
// The store stamps record times in UTC; the first-opened date is local time.
// Tests pin the clock.
#include <cstdint>
#include <optional>

class DateTicks {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t UNIX_EPOCH = 621'355'968'000'000'000;

    static std::int64_t UtcNow();
    static std::int64_t LocalNow();

    /// Fixes both clocks (local = utc + localOffsetTicks); nullopt returns to the real clock.
    static void SetFixedForTests(std::optional<std::int64_t> utcTicks, std::int64_t localOffsetTicks = 0);
};
