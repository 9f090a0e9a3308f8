#include "SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "SdlCodecLibraries.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace {
constexpr int MUSIC_CHANNEL = 0;
constexpr int CHANNEL_COUNT = 32;

/// SDL_mixer's calls; only used once open() found them.
const SdlCodecLibraries::Mixer& mix() { return *SdlCodecLibraries::mixer(); }

/// SDL's error text of this thread, then its thread-local storage freed: SDL keeps
/// its error text per thread, and a thread SDL did not start never frees it.
std::string takeThreadError() {
    std::string error = SDL_GetError();
    SDL_TLSCleanup();
    return error;
}

int toMixVolume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    if (musicLoader_.joinable()) musicLoader_.join();
    if (soundLoader_.joinable()) soundLoader_.join();
    for (auto& [path, c] : preloaded_)
        if (c) mix().freeChunk(c);
    if (musicPending_ && loadedMusic_) musicChunks_[pendingPath_] = loadedMusic_;
    if (open_) {
        mix().haltChannel(-1);
        mix().unregisterAllEffects(MUSIC_CHANNEL);
    }
    for (auto& [path, c] : musicChunks_)
        if (c) mix().freeChunk(c);
    for (auto& [path, c] : chunks_)
        if (c) mix().freeChunk(c);
    // Halted and without effects, the sound thread touches nothing of ours any more.
    if (leaveDevice_) return;
    if (open_) mix().closeAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    if (open_) return true;
    if (!SdlCodecLibraries::mixer()) return false;  // logged: which library, and why
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warningf("No sound device ({}); the game carries on muted", SDL_GetError());
        return false;
    }
    ownsAudioSubsystem_ = true;
    if (mix().openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warningf("No sound device ({}); the game carries on muted", SDL_GetError());
        return false;
    }
    open_ = true;
    mix().init(MIX_INIT_OGG);
    mix().allocateChannels(CHANNEL_COUNT);
    mix().reserveChannels(1);  // channel 0: music
    Uint16 format = 0;
    mix().querySpec(&frequency_, &format, &channels_);
    filterSupported_ = format == AUDIO_S16SYS && channels_ >= 1 && channels_ <= 8;
    if (!filterSupported_) Log::warning("Music low-pass filter unavailable for this sound device format");
    mix().registerEffect(MUSIC_CHANNEL, &SdlAudioBackend::lowPassEffect, nullptr, this);
    setSoundGain(soundGain_);
    setMusicGain(musicGain_);
    return true;
}

void SdlAudioBackend::preloadSounds(const std::vector<std::string>& paths) {
    if (!open_ || soundLoader_.joinable()) return;
    soundLoader_ = std::thread([this, paths] {
        for (const std::string& p : paths) {
            {
                std::lock_guard lock(soundMutex_);
                if (claimed_.count(p)) continue;
            }
            Mix_Chunk* c = mix().loadWav(p.c_str());
            std::lock_guard lock(soundMutex_);
            if (claimed_.count(p)) {
                if (c) mix().freeChunk(c);  // played meanwhile, and decoded there
                continue;
            }
            preloaded_[p] = c;  // nullptr too: the first play says so
            if (!c) preloadErrors_[p] = SDL_GetError();
        }
        SDL_TLSCleanup();  // SDL keeps error text per thread; this thread is not one of its own
    });
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    bool decoded = false;
    std::string error;
    {
        std::lock_guard lock(soundMutex_);
        if (auto it = preloaded_.find(path); it != preloaded_.end()) {
            c = it->second;
            preloaded_.erase(it);
            decoded = true;
            if (auto e = preloadErrors_.find(path); e != preloadErrors_.end()) error = e->second;
        } else {
            claimed_.insert(path);  // the decoding thread leaves it alone from now on
        }
    }
    if (!decoded) {
        c = mix().loadWav(path.c_str());
        if (!c) error = SDL_GetError();
    }
    if (!c) Log::errorf("Sound file unreadable: {} ({})", path, error);  // once: nullptr is remembered
    chunks_[path] = c;
    return c;
}

bool SdlAudioBackend::playSound(const std::string& path, float gain) {
    if (!open_) return false;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    mix().volumeChunk(c, toMixVolume(gain));
    return mix().playChannel(-1, c, 0) >= 0;  // all channels busy: this one is dropped
}

bool SdlAudioBackend::startMusic(Mix_Chunk* c, float gain) {
    filterReset_.store(true);  // the mixer thread clears the filter before the new track's first samples
    mix().volume(MUSIC_CHANNEL, toMixVolume(gain));
    return mix().playChannel(MUSIC_CHANNEL, c, 0) >= 0;
}

bool SdlAudioBackend::playMusic(const std::string& path, float gain) {
    if (!open_) return false;
    {
        std::lock_guard lock(musicMutex_);
        musicCancelled_ = true;  // a track still decoding is not wanted any more
        musicGain_ = gain;
    }
    finishMusicLoad(true);
    if (auto it = musicChunks_.find(path); it != musicChunks_.end()) return it->second && startMusic(it->second, gain);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::errorf("Sound file unreadable: {} (no such file)", path);  // once: nullptr is remembered
        musicChunks_[path] = nullptr;
        return false;
    }
    std::lock_guard lock(musicMutex_);
    musicPending_ = true;
    musicCancelled_ = false;
    musicDone_ = false;
    pendingPath_ = path;
    loadedMusic_ = nullptr;
    musicLoader_ = std::thread([this, path] {
        Mix_Chunk* c = mix().loadWav(path.c_str());
        const std::string error = takeThreadError();
        std::lock_guard done(musicMutex_);
        loadedMusic_ = c;
        loadedMusicError_ = c ? "" : error;
        musicDone_ = true;
        if (c && !musicCancelled_) startMusic(c, musicGain_);  // at once, not at the next frame
    });
    return true;
}

void SdlAudioBackend::finishMusicLoad(bool wait) const {
    if (!musicPending_) return;
    {
        std::lock_guard lock(musicMutex_);
        if (!wait && !musicDone_) return;
    }
    musicLoader_.join();
    musicPending_ = false;
    musicChunks_[pendingPath_] = loadedMusic_;
    if (!loadedMusic_) Log::errorf("Sound file unreadable: {} ({})", pendingPath_, loadedMusicError_);
}

void SdlAudioBackend::stopMusic() {
    if (!open_) return;
    std::lock_guard lock(musicMutex_);
    musicCancelled_ = true;
    mix().haltChannel(MUSIC_CHANNEL);
}

bool SdlAudioBackend::isMusicPlaying() const {
    if (!open_) return false;
    finishMusicLoad(false);
    if (musicPending_) {
        // A track still decoding counts as playing, so the playlist waits for it.
        std::lock_guard lock(musicMutex_);
        if (!musicDone_) return !musicCancelled_;
    }
    return mix().playing(MUSIC_CHANNEL) != 0;
}

void SdlAudioBackend::setSoundGain(float gain) {
    soundGain_ = gain;
    if (!open_) return;
    for (int ch = 1; ch < CHANNEL_COUNT; ++ch) mix().volume(ch, toMixVolume(gain));
}

void SdlAudioBackend::setMusicGain(float gain) {
    std::lock_guard lock(musicMutex_);  // the decoding thread reads it when it starts its track
    musicGain_ = gain;
    if (open_) mix().volume(MUSIC_CHANNEL, toMixVolume(gain));
}

void SdlAudioBackend::setMusicLowPass(float cutoffHz) { cutoffHz_.store(std::max(0.0f, cutoffHz)); }

void SdlAudioBackend::lowPassEffect(int, void* stream, int len, void* selfPtr) {
    auto* self = static_cast<SdlAudioBackend*>(selfPtr);
    const float cutoff = self->cutoffHz_.load();
    if (self->filterReset_.exchange(false))
        std::fill(std::begin(self->filterState_), std::end(self->filterState_), 0.0f);
    if (cutoff <= 0.0f || !self->filterSupported_) return;
    // One-pole low-pass: y += a (x − y), a from the cut-off and the sample rate.
    const float a = 1.0f - std::exp(-2.0f * Mathf::PI * cutoff / static_cast<float>(self->frequency_));
    auto* samples = static_cast<Sint16*>(stream);
    const int count = len / static_cast<int>(sizeof(Sint16));
    const int ch = self->channels_;
    for (int i = 0; i < count; ++i) {
        float& y = self->filterState_[i % ch];
        y += a * (static_cast<float>(samples[i]) - y);
        samples[i] = static_cast<Sint16>(std::clamp(y, -32768.0f, 32767.0f));
    }
}
