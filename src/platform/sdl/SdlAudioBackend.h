#pragma once
// Sound through SDL_mixer. Channel 0 is kept for music, so the music alone goes
// through the low-pass filter (a one-pole filter per stereo side); sound effects
// use the other channels. Files are decoded once and kept.
// Without a sound device the back end stays closed and everything is silent.
#include <atomic>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Opens the sound device; false (warning logged) when there is none.
    bool open();

    bool playSound(const std::string& path, float gain) override;
    bool playMusic(const std::string& path, float gain) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setSoundGain(float gain) override;
    void setMusicGain(float gain) override;
    void setMusicLowPass(float cutoffHz) override;

private:
    Mix_Chunk* chunk(const std::string& path);
    static void lowPassEffect(int channel, void* stream, int len, void* self);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
    bool filterSupported_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  ///< nullptr = the file could not be read
    float soundGain_ = 1.0f;
    float musicGain_ = 1.0f;
    std::atomic<float> cutoffHz_{0.0f};
    /// Owned by the mixer thread; the main thread asks for a reset through filterReset_.
    float filterState_[8] = {};
    std::atomic<bool> filterReset_{false};
};
