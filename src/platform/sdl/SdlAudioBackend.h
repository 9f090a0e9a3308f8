#pragma once
// Sound through SDL_mixer. Channel 0 is kept for music, so the music alone goes
// through the low-pass filter (a one-pole filter per stereo side); sound effects
// use the other channels. Files are decoded once and kept. A music track not
// decoded yet is decoded on a thread of its own (a whole track takes 10-20 ms,
// too long for a frame, or for the first one): it counts as playing meanwhile
// and starts as soon as it is ready. Sound effects handed to preloadSounds are
// decoded on another thread as well; one played before it got there is decoded
// where it is played.
// Without a sound device the back end stays closed and everything is silent.
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
    /// The process ends right after this back end: stop every sound at once
    /// and leave the device for the exit to close (closing it waits for the
    /// sound thread, 50-70 ms at every quit).
    void leaveDeviceToProcessExit() { leaveDevice_ = true; }

    bool playSound(const std::string& path, float gain) override;
    void preloadSounds(const std::vector<std::string>& paths) override;
    bool playMusic(const std::string& path, float gain) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setSoundGain(float gain) override;
    void setMusicGain(float gain) override;
    void setMusicLowPass(float cutoffHz) override;

private:
    Mix_Chunk* chunk(const std::string& path);
    /// Plays a decoded track on the music channel.
    bool startMusic(Mix_Chunk* c, float gain);
    /// Joins the decoding thread once it is done (wait: until it is) and keeps its track.
    void finishMusicLoad(bool wait) const;
    static void lowPassEffect(int channel, void* stream, int len, void* self);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    bool leaveDevice_ = false;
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
    /// The track being decoded off the main thread. The decoding thread starts
    /// it itself unless cancelled; musicMutex_ guards the flags, loadedMusic_
    /// and musicGain_ while it runs (pending: not joined yet).
    mutable std::mutex musicMutex_;
    mutable std::thread musicLoader_;
    mutable bool musicPending_ = false;
    bool musicCancelled_ = false;
    bool musicDone_ = false;
    mutable std::string pendingPath_;
    Mix_Chunk* loadedMusic_ = nullptr;
    std::string loadedMusicError_;  ///< SDL's error on the decoding thread when loadedMusic_ is nullptr
    mutable std::map<std::string, Mix_Chunk*> musicChunks_;  ///< decoded tracks (nullptr: unreadable)
    /// Sound effects decoded ahead: soundMutex_ guards what the decoding thread
    /// hands over (preloaded_) and the files the game thread decodes itself (claimed_).
    std::mutex soundMutex_;
    std::thread soundLoader_;
    std::map<std::string, Mix_Chunk*> preloaded_;
    std::map<std::string, std::string> preloadErrors_;  ///< SDL's error for each file it could not decode ahead
    std::set<std::string> claimed_;
};
