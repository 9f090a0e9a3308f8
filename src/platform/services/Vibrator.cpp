/*
 * Keeps the vibrator that Instance() returns, a recording one unless another is set, and
 * implements the recording one, which stores and logs each request.
 */
#include "platform/services/Vibrator.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/Log.h"

namespace {
std::shared_ptr<Vibrator>& current() {
    static std::shared_ptr<Vibrator> v = std::make_shared<RecordingVibrator>();
    return v;
}
}  // namespace

Vibrator& Vibrator::Instance() { return *current(); }
void Vibrator::SetInstance(std::shared_ptr<Vibrator> vibrator) {
    current() = vibrator ? std::move(vibrator) : std::make_shared<RecordingVibrator>();
}

void RecordingVibrator::Vibrate(std::int64_t milliseconds) {
    // Stored as a pattern with no pause, so 50 ms becomes {0, 50}. The repeat index of a pattern
    // is logged but not stored.
    requests.push_back({0, milliseconds});
    Log::messagef("Vibrator: {} ms", milliseconds);
}

void RecordingVibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    requests.push_back(pattern);
    Log::messagef("Vibrator: pattern {} repeat {}", fmt::join(pattern, ", "), repeat);
}
