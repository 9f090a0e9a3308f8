#pragma once
// The audio mixer: exposed parameters in decibels and snapshots that move them
// over a transition time. −80 dB and below is silence; 0 dB is full volume.
//
// Exposed parameters: "sfxVol" and "musicVol" (the player's settings) and
// "musicLowpass" (cut-off of the music low-pass filter in Hz, 22000 = open).
// Snapshots: "on" (music muffled by a low-pass at 800 Hz)
// and "off" (no filter). Snapshot levels stack on top of the exposed volumes.
#include <string>
#include <vector>

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.0f;

    /// false (with a warning) for an unknown name or a non-finite value.
    bool setFloat(const std::string& name, float value);
    /// false for an unknown name; value untouched then.
    bool getFloat(const std::string& name, float& value) const;

    /// Moves to a snapshot over seconds (0 = at once) of unscaled time. false for an unknown name.
    bool transitionToSnapshot(const std::string& snapshot, float seconds);
    const std::string& currentSnapshot() const { return target_; }
    std::vector<std::string> snapshotNames() const;

    /// Advances a running transition (the audio system calls it every frame).
    void update(float unscaledDelta);

    /// Resulting linear gains and cut-off after settings and snapshot.
    float soundGain() const;
    float musicGain() const;
    float musicLowPassHz() const;  ///< 0 when the filter is open

    /// −80 dB or below → 0; otherwise 10^(dB/20).
    static float dbToGain(float db);

    void reset();

private:
    struct SnapshotLevels { float musicDb; float lowpassHz; };
    static SnapshotLevels levelsOf(const std::string& name);
    float sfxDb_ = 0.0f;
    float musicDb_ = 0.0f;
    float lowpassParam_ = 22000.0f;
    std::string target_ = "off";
    SnapshotLevels from_{0.0f, 22000.0f};
    SnapshotLevels to_{0.0f, 22000.0f};
    SnapshotLevels now_{0.0f, 22000.0f};
    float transitionTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
};
