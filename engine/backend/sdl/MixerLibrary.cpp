/*
 * Gives the backend the sound mixer's functions in either of two builds. With TB_MIXER_LIBRARY
 * undefined the mixer is linked in and nothing has to be loaded. With it defined, the Mix_
 * functions at the end forward through one shared table of pointers, which mixer() fills from the
 * library on first use, on whichever thread gets there first. If the library or one of its
 * functions cannot be found, the table holds an error text and null pointers, and each forwarder
 * answers with a fallback value or does nothing.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include <SDL_mixer.h>

#ifdef TB_MIXER_LIBRARY
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#endif

namespace engine::sdl {

#ifndef TB_MIXER_LIBRARY

void startLoadingMixer() {}

// The mixer is linked in, so there is nothing to wait for.
bool mixerLoaded() {
    return true;
}

#else

namespace {

// The library's functions that the backend calls, each null until the library is open (and for good
// when it cannot be).
struct Mixer {
    std::string error;  // why the library is not there
    // Each type is taken from the declaration in SDL_mixer's header, so a pointer and the function
    // it stands for cannot differ in signature.
    decltype(&::Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) querySpec = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_HookMusic) hookMusic = nullptr;
};

// Written by the thread that opens the library and read by others, hence atomic.
std::atomic<bool> loaded{false};

// Fills a whole table or returns one with just the error. RTLD_NOW makes unresolved symbols fail
// here instead of at a later call, and RTLD_LOCAL keeps the library's names out of the lookups of
// libraries loaded afterwards.
Mixer open() {
    Mixer m;
    // Kept for the process: the mixer's audio thread and exit handlers outlive any one backend.
    void* library = ::dlopen(TB_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        // dlerror may return null, and a std::string must not be built from that.
        const char* why = ::dlerror();
        m.error = std::string("cannot open the sound mixer's library: ") + (why ? why : TB_MIXER_LIBRARY);
        return m;
    }
    bool whole = true;
    // Looks one name up in this library's handle and casts it to the type of the member passed in;
    // one miss clears `whole` for good.
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)> >(::dlsym(library, name));
        whole = whole && function;
    };
    find(m.openAudioDevice, "Mix_OpenAudioDevice");
    find(m.querySpec, "Mix_QuerySpec");
    find(m.closeAudio, "Mix_CloseAudio");
    find(m.allocateChannels, "Mix_AllocateChannels");
    find(m.reserveChannels, "Mix_ReserveChannels");
    find(m.quickLoadRaw, "Mix_QuickLoad_RAW");
    find(m.freeChunk, "Mix_FreeChunk");
    find(m.playChannel, "Mix_PlayChannel");
    find(m.haltChannel, "Mix_HaltChannel");
    find(m.playing, "Mix_Playing");
    find(m.pause, "Mix_Pause");
    find(m.resume, "Mix_Resume");
    find(m.volume, "Mix_Volume");
    find(m.hookMusic, "Mix_HookMusic");
    // A partly filled table is thrown away, so testing one pointer tells about them all.
    if (!whole)
        return Mixer{std::string(TB_MIXER_LIBRARY) + " lacks a function the game plays sound with", {}};
    return m;
}

Mixer openAndTell() {
    Mixer m = open();
    loaded = true;  // a caller that sees this and calls in waits only for the copy below
    return m;
}

// The language runs a static local's initializer once and makes other threads wait for it, so an
// early Mix_ call and the loader thread share one opening.
const Mixer& mixer() {
    static const Mixer m = openAndTell();
    return m;
}

}  // namespace

// The thread object is static because a jthread joins when destroyed: a local one would make the
// caller wait for the library after all.
void startLoadingMixer() {
    static std::once_flag started;
    static std::jthread loader;
    std::call_once(started, [] { loader = std::jthread([] { mixer(); }); });
}

bool mixerLoaded() {
    return loaded;
}

#endif

}  // namespace engine::sdl

#ifdef TB_MIXER_LIBRARY

// The mixer's own names, as the backend calls them. Without the library, the device does not open,
// says why, and the calls that need an open device are never made.
using engine::sdl::mixer;

// SDL_SetError returns -1, which the caller takes as a failed opening, and keeps the text for
// Mix_GetError. The "%s" stops a percent sign in the text from being read as a format.
int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                        int allowed_changes) {
    if (!mixer().openAudioDevice)
        return SDL_SetError("%s", mixer().error.c_str());
    return mixer().openAudioDevice(frequency, format, channels, chunksize, device, allowed_changes);
}

// 0 is also what SDL_mixer returns when no device is open.
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return mixer().querySpec ? mixer().querySpec(frequency, format, channels) : 0;
}

void Mix_CloseAudio() {
    if (mixer().closeAudio)
        mixer().closeAudio();
}

int Mix_AllocateChannels(int numchans) {
    return mixer().allocateChannels ? mixer().allocateChannels(numchans) : 0;
}

int Mix_ReserveChannels(int num) {
    return mixer().reserveChannels ? mixer().reserveChannels(num) : 0;
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    return mixer().quickLoadRaw ? mixer().quickLoadRaw(mem, len) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (mixer().freeChunk)
        mixer().freeChunk(chunk);
}

// -1 is SDL_mixer's own answer when a sound cannot be played.
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return mixer().playChannel ? mixer().playChannel(channel, chunk, loops) : -1;
}

int Mix_HaltChannel(int channel) {
    return mixer().haltChannel ? mixer().haltChannel(channel) : 0;
}

int Mix_Playing(int channel) {
    return mixer().playing ? mixer().playing(channel) : 0;
}

void Mix_Pause(int channel) {
    if (mixer().pause)
        mixer().pause(channel);
}

void Mix_Resume(int channel) {
    if (mixer().resume)
        mixer().resume(channel);
}

int Mix_Volume(int channel, int volume) {
    return mixer().volume ? mixer().volume(channel, volume) : 0;
}

void Mix_HookMusic(void(SDLCALL* mix_func)(void* udata, Uint8* stream, int len), void* arg) {
    if (mixer().hookMusic)
        mixer().hookMusic(mix_func, arg);
}

#endif
