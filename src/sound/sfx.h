#ifndef GLUMP_SOUND_SFX_H
#define GLUMP_SOUND_SFX_H

#include <cstdint>

#include "sound/music.h"

// Sound effects by index, as every other module asks for them.
enum {
    SFX_KLONK = 0, SFX_KRACK, SFX_AJ, SFX_BLUBB, SFX_JIPIE, SFX_CHEW, SFX_KNIRK,
    SFX_TADA, SFX_TRDOOR, SFX_BOINK, SFX_BAT, SFX_KLACK, SFX_SPLASH, SFX_BOO, SFX_COUNT
};

// Effects volume in percent (stored in the configuration) and on the mixer's 0..128 scale.
extern int _sfx_volume_100_;
extern int _sfx_volume_;

// Opens the audio device (22050 Hz, 16-bit stereo) with its effect channels; -1 on failure.
int openSound();
void closeSound();

// Every effect from the sound archive; a missing one is fatal, an unplayable one stays silent.
void loadSFX();
// Effect index from a WAV image in memory; silent when it is not isPlayableWav.
void decodeSFX(int index, const unsigned char *data, int32_t size);
// 1 for a RIFF WAVE of PCM samples (1 or 2 channels, 8 or 16 bits, 4000..96000 Hz) whose chunks
// up to the samples lie inside size bytes, else 0.
int isPlayableWav(const unsigned char *data, int32_t size);
void playSFX(int index);
void freeSFX(int index);

// Sets the effects volume in percent and applies it to every channel.
void setSfxVolume(int percent);

#endif
