#pragma once
// The phone's vibrator (the platform's vibrator service stands for the Java
// bridge's "vibrator" system service).
#include <cstdint>
#include <vector>

class AndroidVibrator {
public:
    /// One vibration of milliseconds.
    static void Vibrate(std::int64_t milliseconds);
    /// Alternating pause and vibration in milliseconds, starting with a pause; repeat −1 plays it once.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
};
