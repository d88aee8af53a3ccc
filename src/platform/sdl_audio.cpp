// Audio through SDL_mixer, whose calls read the same in its SDL 1.2 and SDL2 versions: effect
// channels for the samples and the music hook the game's module player renders into.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/platform.h"

enum { FIRST_FREE_CHANNEL = -1, ALL_CHANNELS = -1 };

#if SDL_MAJOR_VERSION >= 2
// SDL2_mixer opens its device with SDL_OpenAudioDevice and keeps the number to itself, while
// SDL_LockAudio and SDL_PauseAudio act on device 1, which that call never gives out. The game
// opens no other device, so the one that is open is the mixer's.
enum { FIRST_DEVICE_ID = 2, LAST_DEVICE_ID = 32 };
static SDL_AudioDeviceID mixerDevice = 0;

static SDL_AudioDeviceID findMixerDevice() {
    for (SDL_AudioDeviceID id = FIRST_DEVICE_ID; id <= LAST_DEVICE_ID; id++)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

static void noteOpenDevice() { mixerDevice = findMixerDevice(); }
static void lockDevice() { SDL_LockAudioDevice(mixerDevice); }
static void unlockDevice() { SDL_UnlockAudioDevice(mixerDevice); }
static void pauseDevice(int paused) { SDL_PauseAudioDevice(mixerDevice, paused); }
#else
static void noteOpenDevice() {}
static void lockDevice() { SDL_LockAudio(); }
static void unlockDevice() { SDL_UnlockAudio(); }
static void pauseDevice(int paused) { SDL_PauseAudio(paused); }
#endif

int startAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 ? -1 : 0; }

int openAudio(int frequency, int channels, int chunkSamples, int effectChannels,
              int *gotFrequency, int *gotChannels) {
    // the module player renders samples in the machine's own byte order
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, chunkSamples) < 0) return -1;
    noteOpenDevice();
    Mix_AllocateChannels(effectChannels);
    int openedFrequency = 0, openedChannels = 0;
    Uint16 openedFormat = 0;
    *gotFrequency = frequency;
    *gotChannels = channels;
    if (Mix_QuerySpec(&openedFrequency, &openedFormat, &openedChannels)) {
        *gotFrequency = openedFrequency;
        *gotChannels = openedChannels;
    }
    return 0;
}

void closeAudio() {
    Mix_CloseAudio();
    noteOpenDevice();
}

void setMusicHook(MusicHook hook, void *udata) { Mix_HookMusic(hook, udata); }

void *musicHookData() { return Mix_GetMusicHookData(); }

void lockAudio() { lockDevice(); }

void unlockAudio() { unlockDevice(); }

Sample *loadSample(const uint8_t *wav, int size) {
    SDL_RWops *rw = SDL_RWFromConstMem(wav, size);
    return rw ? reinterpret_cast<Sample *>(Mix_LoadWAV_RW(rw, 1)) : nullptr;
}

void freeSample(Sample *sample) {
    if (sample) Mix_FreeChunk(reinterpret_cast<Mix_Chunk *>(sample));
}

int playSample(Sample *sample) {
    return Mix_PlayChannelTimed(FIRST_FREE_CHANNEL, reinterpret_cast<Mix_Chunk *>(sample), 0, -1);
}

void setEffectsVolume(int volume) { Mix_Volume(ALL_CHANNELS, volume); }

int effectsVolume(int channel) { return Mix_Volume(channel, -1); }

int samplesPlaying() { return Mix_Playing(ALL_CHANNELS); }

int playingSampleBytes(int channel) {
    if (!Mix_Playing(channel)) return 0;
    Mix_Chunk *chunk = Mix_GetChunk(channel);
    return chunk ? static_cast<int>(chunk->alen) : 0;
}

void haltSamples() { Mix_HaltChannel(ALL_CHANNELS); }

void pauseAudio(int paused) { pauseDevice(paused); }
