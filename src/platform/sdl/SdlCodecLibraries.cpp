/*
 * Opens the mixer and image libraries on a background thread and looks their functions up by name
 * into two tables. Callers reach a table through mixer() or image(), which start the load if
 * needed, wait for it and return a pointer, or nullptr when that library or one of its functions
 * is missing. The result is shared by all callers and lives until the process ends.
 */
#include "SdlCodecLibraries.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace SdlCodecLibraries {
namespace {
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";
constexpr const char* IMAGE_LIBRARY = "libSDL2_image-2.0.so.0";

/// What the loading thread found; the messages are logged by the first user, on its thread.
struct Loaded {
    // Set only when every function was found, so a caller never meets a half-filled table.
    std::optional<Mixer> mixer;
    std::optional<Image> image;
    std::string mixerError;
    std::string imageError;
};

/// One call looked up in `lib`; false (and `why` set) when it is missing.
template <typename F>
bool bind(void* lib, const char* name, F& into, std::string& why) {
    // A missing function leaves a null pointer, and only the first missing name is kept in `why`.
    into = reinterpret_cast<F>(::dlsym(lib, name));
    if (!into && why.empty()) why = std::string("it has no ") + name;
    return into != nullptr;
}

/// The library opened for the whole run (never closed: its calls are used until exit).
void* open(const char* name, std::string& why) {
    // Lazy binding puts off resolving the library's own function references until they are called;
    // local scope keeps its symbols from being used to resolve other libraries.
    void* lib = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        const char* reason = ::dlerror();
        why = reason ? reason : "the loader gave no reason";
    }
    return lib;
}

Loaded load() {
    Loaded out;
    if (void* lib = open(MIXER_LIBRARY, out.mixerError)) {
        Mixer m;
        // The &= lines run every lookup, and a single miss leaves `ok` false. If only
        // Mix_QuerySpec were absent, the error would read "it has no Mix_QuerySpec" and the mixer
        // would stay unset.
        bool ok = bind(lib, "Mix_OpenAudio", m.openAudio, out.mixerError);
        ok &= bind(lib, "Mix_CloseAudio", m.closeAudio, out.mixerError);
        ok &= bind(lib, "Mix_Init", m.init, out.mixerError);
        ok &= bind(lib, "Mix_AllocateChannels", m.allocateChannels, out.mixerError);
        ok &= bind(lib, "Mix_ReserveChannels", m.reserveChannels, out.mixerError);
        ok &= bind(lib, "Mix_QuerySpec", m.querySpec, out.mixerError);
        ok &= bind(lib, "Mix_RegisterEffect", m.registerEffect, out.mixerError);
        ok &= bind(lib, "Mix_UnregisterAllEffects", m.unregisterAllEffects, out.mixerError);
        ok &= bind(lib, "Mix_LoadWAV_RW", m.loadWavRw, out.mixerError);
        ok &= bind(lib, "Mix_FreeChunk", m.freeChunk, out.mixerError);
        ok &= bind(lib, "Mix_VolumeChunk", m.volumeChunk, out.mixerError);
        ok &= bind(lib, "Mix_Volume", m.volume, out.mixerError);
        ok &= bind(lib, "Mix_PlayChannelTimed", m.playChannelTimed, out.mixerError);
        ok &= bind(lib, "Mix_HaltChannel", m.haltChannel, out.mixerError);
        ok &= bind(lib, "Mix_Playing", m.playing, out.mixerError);
        if (ok) out.mixer = m;
    }
    // Independent of the mixer's outcome: either library can be usable without the other.
    if (void* lib = open(IMAGE_LIBRARY, out.imageError)) {
        Image i;
        bool ok = bind(lib, "IMG_Load_RW", i.loadRw, out.imageError);
        ok &= bind(lib, "IMG_SavePNG", i.savePng, out.imageError);
        if (ok) out.image = i;
    }
    return out;
}

std::once_flag started;
// Kept for the whole run (never destroyed), so a caller in another static's
// destructor still finds it.
std::shared_future<Loaded>* loading = nullptr;

const Loaded& loaded() {
    // Makes sure `loading` is set before it is read below.
    preload();
    // The static initialiser runs once even with several threads calling, so the wait and the
    // messages happen once. The reference stays valid because the future that holds the result is
    // never deleted.
    static const Loaded& result = []() -> const Loaded& {
        const Loaded& l = loading->get();
        if (!l.mixer)
            Log::warningf("Sound library {} not usable ({}); the game carries on muted", MIXER_LIBRARY, l.mixerError);
        if (!l.image)
            Log::errorf("Image library {} not usable ({}); pictures cannot be read or written", IMAGE_LIBRARY,
                        l.imageError);
        return l;
    }();
    return result;
}
}  // namespace

void preload() {
    // The async policy forces a real thread; the default one could put the load off until the
    // first get().
    std::call_once(started, [] { loading = new std::shared_future<Loaded>(std::async(std::launch::async, &load)); });
}

const Mixer* mixer() {
    const Loaded& l = loaded();
    return l.mixer ? &*l.mixer : nullptr;
}

const Image* image() {
    const Loaded& l = loaded();
    return l.image ? &*l.image : nullptr;
}

}  // namespace SdlCodecLibraries
