#pragma once
// The device's haptics as the game reaches them: a phone's vibrator (one
// buzz, or a pattern of pauses and buzzes) and the rumble motors of the
// connected gamepads. The desktop back end rumbles pads through SDL and has no
// vibrator; RecordingHaptics keeps every call for tests. Without a device
// every call does nothing.
#include <string>
#include <vector>

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    /// One buzz of milliseconds.
    virtual void vibrate(long long milliseconds) = 0;
    /// Alternating pause and buzz lengths (ms), starting with a pause; repeat = index to loop from, −1 = once.
    virtual void vibrate(const std::vector<long long>& pattern, int repeat) = 0;
    /// Both motors of every connected pad: strengths 0 … 1 (low: the heavy motor) for milliseconds.
    virtual void rumblePads(float low, float high, int milliseconds) = 0;
};

namespace Haptics {
/// The device in use (not owned); nullptr = none.
void setDevice(HapticsDevice* device);
HapticsDevice* device();
}  // namespace Haptics

class RecordingHaptics : public HapticsDevice {
public:
    struct Call {
        std::string kind;  ///< "vibrate", "pattern" or "rumble"
        std::vector<long long> pattern;  ///< the buzz (one entry) or the pattern
        int repeat = -1;
        float low = 0.0f, high = 0.0f;
        int milliseconds = 0;
    };
    std::vector<Call> calls;

    void vibrate(long long milliseconds) override { calls.push_back({"vibrate", {milliseconds}, -1, 0, 0, 0}); }
    void vibrate(const std::vector<long long>& pattern, int repeat) override {
        calls.push_back({"pattern", pattern, repeat, 0, 0, 0});
    }
    void rumblePads(float low, float high, int milliseconds) override {
        calls.push_back({"rumble", {}, -1, low, high, milliseconds});
    }
};
