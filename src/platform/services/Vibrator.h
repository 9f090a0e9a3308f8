#pragma once
// The device's vibrator as the phone build drives it: one vibration of some
// milliseconds, or a pattern of alternating pauses and vibrations (starting
// with a pause) with a repeat index (−1: played once). This machine has no
// vibrator: the default one keeps what it was asked (and logs it), so the
// phone profile's feedback can be seen and tested on a desktop.
#include <cstdint>
#include <memory>
#include <vector>

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;

    static Vibrator& Instance();
    /// nullptr returns to the recording one.
    static void SetInstance(std::shared_ptr<Vibrator> vibrator);
};

/// Keeps every request: a pattern per call (a single vibration as {0, ms}).
class RecordingVibrator final : public Vibrator {
public:
    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
    std::vector<std::vector<std::int64_t>> requests;
};
