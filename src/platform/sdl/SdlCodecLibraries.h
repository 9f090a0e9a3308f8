#pragma once
// The sound mixer (SDL_mixer) and the image loader (SDL_image), opened at run
// time instead of linked. Linked, they and the codecs they pull in (Ogg, FLAC,
// MP3, MIDI, MOD, JPEG, TIFF, WebP: 21 libraries) are loaded and relocated
// before main() runs, on the way to the first frame. Opened here, they load on
// a thread started with the window, while the window and its GL context are
// set up, and the first caller waits only for what is left.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace SdlCodecLibraries {

/// The SDL_mixer calls the sound back end makes.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_VolumeChunk) volumeChunk = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;

    /// Mix_LoadWAV: a sound file read whole and decoded.
    Mix_Chunk* loadWav(const char* path) const { return loadWavRw(SDL_RWFromFile(path, "rb"), 1); }
    /// Mix_PlayChannel: once, no time limit.
    int playChannel(int channel, Mix_Chunk* chunk, int loops) const {
        return playChannelTimed(channel, chunk, loops, -1);
    }
};

/// The SDL_image calls the render device makes.
struct Image {
    decltype(&IMG_Load_RW) loadRw = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
};

/// Starts opening both libraries on a thread of their own; later calls do nothing.
void preload();
/// SDL_mixer's calls, waiting for the load if it is still running (starting it if
/// nobody did); nullptr if the library or one of its calls is missing (logged once,
/// naming the library and the loader's reason).
const Mixer* mixer();
/// SDL_image's calls, as mixer().
const Image* image();

}  // namespace SdlCodecLibraries
