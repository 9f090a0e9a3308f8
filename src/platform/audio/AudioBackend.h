#pragma once
// What actually makes the sound: SDL_mixer on desktop, the recording back end in
// tests and headless runs. The service (AudioService) decides what to play; the
// back end only plays, at the volumes it is told.
#include <string>
#include <vector>

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Plays a sound effect file once at gain (linear, 0 … 1). false if it cannot be played.
    virtual bool playSound(const std::string& path, float gain) = 0;
    /// Sound effect files the game may play: a back end that decodes files may
    /// decode them ahead, off the game's thread. By default nothing happens.
    virtual void preloadSounds(const std::vector<std::string>& paths) { (void)paths; }
    /// Starts a music file (looping off; the service moves on through the playlist).
    virtual bool playMusic(const std::string& path, float gain) = 0;
    virtual void stopMusic() = 0;
    /// Still playing the music started last.
    virtual bool isMusicPlaying() const = 0;
    /// Linear gains, 0 … 1.
    virtual void setSoundGain(float gain) = 0;
    virtual void setMusicGain(float gain) = 0;
    /// Music low-pass cut-off in Hz; 0 = no filter.
    virtual void setMusicLowPass(float cutoffHz) = 0;
};
