/*
 * Turns decibel settings and a snapshot into the gains and the cut-off the music and sounds should
 * have. setFloat stores the settings, transitionToSnapshot sets a start and a goal, and update
 * moves now_ between them. The getters combine both on request, so a changed setting counts at
 * once, even during a transition.
 */
#include "AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace {
constexpr float OPEN_LOWPASS_HZ = 22000.0f;
constexpr float MUFFLED_LOWPASS_HZ = 800.0f;
constexpr float MIN_LOWPASS_HZ = 10.0f;
constexpr float MAX_DB = 20.0f;

/// Cut-offs blend on a log scale so a sweep sounds even.
float blendHz(float a, float b, float t) {
    // Both cut-offs must be above 0. Halfway from 22000 to 800 Hz gives about 4195 Hz, where a
    // linear blend would give 11400.
    return std::exp(std::log(a) + (std::log(b) - std::log(a)) * t);
}
}  // namespace

float AudioMixer::dbToGain(float db) {
    // The formula alone would leave 0.0001 at -80 dB; this makes it true silence. -20 dB gives
    // 0.1.
    if (db <= SILENT_DB) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

bool AudioMixer::setFloat(const std::string& name, float value) {
    // Refused up front because std::clamp lets NaN through. Finite values out of range are clamped
    // and still count as success.
    if (!std::isfinite(value)) {
        Log::warningf("AudioMixer: ignoring non-finite value for \"{}\"", name);
        return false;
    }
    if (name == "sfxVol") sfxDb_ = std::clamp(value, SILENT_DB, MAX_DB);
    else if (name == "musicVol") musicDb_ = std::clamp(value, SILENT_DB, MAX_DB);
    else if (name == "musicLowpass") lowpassParam_ = std::clamp(value, MIN_LOWPASS_HZ, OPEN_LOWPASS_HZ);
    else {
        Log::warningf("AudioMixer: no exposed parameter \"{}\"", name);
        return false;
    }
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float& value) const {
    if (name == "sfxVol") value = sfxDb_;
    else if (name == "musicVol") value = musicDb_;
    else if (name == "musicLowpass") value = lowpassParam_;
    else return false;
    return true;
}

AudioMixer::SnapshotLevels AudioMixer::levelsOf(const std::string& name) {
    // The music level is 0 dB in both snapshots, so only the cut-off differs.
    if (name == "on") return {0.0f, MUFFLED_LOWPASS_HZ};
    return {0.0f, OPEN_LOWPASS_HZ};
}

std::vector<std::string> AudioMixer::snapshotNames() const { return {"off", "on"}; }

bool AudioMixer::transitionToSnapshot(const std::string& snapshot, float seconds) {
    if (snapshot != "on" && snapshot != "off") {
        Log::warningf("AudioMixer: no snapshot \"{}\"", snapshot);
        return false;
    }
    target_ = snapshot;
    // Starts from the present levels, so a transition interrupted midway turns round without a
    // jump.
    from_ = now_;
    to_ = levelsOf(snapshot);
    transitionElapsed_ = 0.0f;
    transitionTime_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    if (transitionTime_ == 0.0f) now_ = to_;
    return true;
}

void AudioMixer::update(float unscaledDelta) {
    if (transitionTime_ <= 0.0f) return;
    transitionElapsed_ += std::max(0.0f, unscaledDelta);
    const float t = std::min(1.0f, transitionElapsed_ / transitionTime_);
    now_.musicDb = from_.musicDb + (to_.musicDb - from_.musicDb) * t;
    now_.lowpassHz = blendHz(from_.lowpassHz, to_.lowpassHz, t);
    if (t >= 1.0f) {
        // Lands exactly on the goal, free of rounding from the log blend; the zero time then marks
        // the transition as finished.
        now_ = to_;
        transitionTime_ = 0.0f;
    }
}

float AudioMixer::soundGain() const { return dbToGain(sfxDb_); }
// Adding decibels multiplies the gains.
float AudioMixer::musicGain() const { return dbToGain(musicDb_ + now_.musicDb); }

float AudioMixer::musicLowPassHz() const {
    // The lower cut-off wins, so neither the setting nor the snapshot can open a filter the other
    // has closed. Within 1 Hz of fully open it counts as no filter.
    const float hz = std::min(lowpassParam_, now_.lowpassHz);
    return hz >= OPEN_LOWPASS_HZ - 1.0f ? 0.0f : hz;
}

void AudioMixer::reset() { *this = AudioMixer(); }
