#pragma once
// The rumble motors of the connected gamepads, as the game reaches them. The
// desktop back end rumbles its pads through SDL; RecordingRumble keeps every
// call for tests. Without one, rumbling does nothing. (A phone's vibrator is
// the services' Vibrator.)
#include <vector>

class PadRumble {
public:
    virtual ~PadRumble() = default;
    /// Both motors of every connected pad: strengths 0 … 1 (low: the heavy motor) for milliseconds.
    virtual void rumblePads(float low, float high, int milliseconds) = 0;
};

namespace Haptics {
/// The pads' rumble in use (not owned); nullptr = none.
void setPads(PadRumble* pads);
PadRumble* pads();
}  // namespace Haptics

class RecordingRumble : public PadRumble {
public:
    struct Call {
        float low = 0.0f, high = 0.0f;
        int milliseconds = 0;
    };
    std::vector<Call> calls;
    void rumblePads(float low, float high, int milliseconds) override { calls.push_back({low, high, milliseconds}); }
};
