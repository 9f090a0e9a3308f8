/*
 * Reads the system clock as UTC or local ticks, unless a test has pinned the time.
 */
#include "progress/DateTicks.h"

#include <chrono>
#include <ctime>

namespace {
std::optional<std::int64_t> fixedUtc;
std::int64_t fixedOffset = 0;
}  // namespace

std::int64_t DateTicks::UtcNow() {
    if (fixedUtc) return *fixedUtc;
    using namespace std::chrono;
    // One tick is 100 nanoseconds, hence the division by 100 below.
    auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return UNIX_EPOCH + since / 100;
}

std::int64_t DateTicks::LocalNow() {
    if (fixedUtc) return *fixedUtc + fixedOffset;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC: one hour ahead adds 3600 * 10,000,000 = 36,000,000,000
    // ticks.
    return UtcNow() + static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

void DateTicks::SetFixedForTests(std::optional<std::int64_t> utcTicks, std::int64_t localOffsetTicks) {
    fixedUtc = utcTicks;
    fixedOffset = localOffsetTicks;
}
