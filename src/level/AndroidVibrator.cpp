/*
 * Passes both forms of request unchanged to the shared Vibrator service and keeps no state itself.
 */
#include "level/AndroidVibrator.h"

#include "platform/services/Vibrator.h"

void AndroidVibrator::Vibrate(std::int64_t milliseconds) { Vibrator::Instance().Vibrate(milliseconds); }

void AndroidVibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    Vibrator::Instance().Vibrate(pattern, repeat);
}
