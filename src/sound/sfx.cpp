// Sound effects: short WAV samples from the sound archive, each played once on a free channel.
#include "sound/sfx.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "app/error.h"
#include "gfx/archive.h"
#include "sound/music.h"

enum {
    AUDIO_FREQUENCY = 22050,
    AUDIO_CHANNELS = 2,
    AUDIO_CHUNK = 1024,
    EFFECT_CHANNELS = 16,
    FIRST_FREE_CHANNEL = -1,
    ALL_CHANNELS = -1
};

int _sfx_volume_100_ = 15;
int _sfx_volume_ = 0;

static const char *const snd_name[SFX_COUNT] = {
    "klonk", "krack", "aj",  "blubb", "jipie", "chew",   "knirk",
    "tada",  "trdoor", "boink", "bat", "klack", "splash", "boo"};
static Mix_Chunk *snd_data[SFX_COUNT];
static SoundListener listener = nullptr;

int openSound() {
    if (MP_OpenAudio(AUDIO_FREQUENCY, AUDIO_S16LSB, AUDIO_CHANNELS, AUDIO_CHUNK) < 0) return -1;
    Mix_AllocateChannels(EFFECT_CHANNELS);
    return 0;
}

void closeSound() { Mix_CloseAudio(); }

void loadSFX() {
    for (int i = 0; i < SFX_COUNT; i++) {
        int32_t size = 0;
        unsigned char *data = loadQPKFile(QPK_SOUND, snd_name[i], "wav", &size);
        if (!data) error("Can't load sound file", snd_name[i]);
        freeSFX(i);
        // a sample that does not decode leaves a silent slot rather than stopping the game
        snd_data[i] = Mix_LoadWAV_RW(SDL_RWFromMem(data, size), 1);
        std::free(data);
    }
}

static int isSound(int index) { return index >= 0 && index < SFX_COUNT; }

// with every channel busy the sound is simply dropped
void playSFX(int index) {
    tellSoundListener(HEARD_EFFECT, index);
    if (isSound(index) && snd_data[index])
        Mix_PlayChannelTimed(FIRST_FREE_CHANNEL, snd_data[index], 0, -1);
}

void freeSFX(int index) {
    if (!isSound(index) || !snd_data[index]) return;
    Mix_FreeChunk(snd_data[index]);
    snd_data[index] = nullptr;
}

int mixerVolume(int percent) { return percent * MIX_MAX_VOLUME / 100; }

void setSfxVolume(int percent) {
    _sfx_volume_100_ = percent;
    _sfx_volume_ = mixerVolume(percent);
    Mix_Volume(ALL_CHANNELS, _sfx_volume_);
}

void setSoundListener(SoundListener l) { listener = l; }

void tellSoundListener(int kind, int index) {
    if (listener) listener(kind, index);
}
