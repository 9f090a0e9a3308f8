#pragma once
// An audio back end that plays nothing and records every call (tests, headless).
#include <string>
#include <vector>

#include "AudioBackend.h"

class RecordingAudioBackend : public AudioBackend {
public:
    struct Event {
        std::string kind;   ///< "sound", "music", "stopMusic", "soundGain", "musicGain", "lowpass"
        std::string path;   ///< file for "sound" and "music"
        float value = 0.0f; ///< gain or cut-off
    };

    bool playSound(const std::string& path, float gain) override;
    bool playMusic(const std::string& path, float gain) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setSoundGain(float gain) override;
    void setMusicGain(float gain) override;
    void setMusicLowPass(float cutoffHz) override;

    /// Ends the current track as if it had played to the end.
    void finishTrack() { musicPlaying_ = false; }

    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    int count(const std::string& kind) const;

private:
    std::vector<Event> events_;
    bool musicPlaying_ = false;
};
